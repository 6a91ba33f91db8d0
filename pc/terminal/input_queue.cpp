#include "pc/terminal/input_queue.h"

#include <algorithm>

namespace pc::terminal {

namespace {

// Consumed bytes kept at the front before they are cut off.
constexpr std::size_t kCompactBytes = 4096;

// How many bytes from the head arrived by until_us.
std::size_t queue_arrived_by(const Arrivals& pending, std::int64_t until_us) {
    const auto begin = pending.at_us.begin() + static_cast<std::ptrdiff_t>(pending.head);
    return static_cast<std::size_t>(std::upper_bound(begin, pending.at_us.end(), until_us) - begin);
}

// Whether an Esc followed by c may begin a sequence (not Alt with a key).
bool queue_may_continue(char c, const KeyMap& map) {
    if (c == '[' || c == 'O') return true;
    for (const auto& entry : map.sequences)
        if (entry.first.size() > 2 && entry.first[0] == '\x1b' && entry.first[1] == c) return true;
    return false;
}

// The kind of mouse report that bytes, a sequence not yet whole, begin;
// None when they begin no report (or too little of one to tell).
CutReport::Kind queue_report_kind(std::string_view bytes) {
    if (bytes.starts_with("\x1b[<")) return CutReport::Kind::Csi;
    if (bytes.starts_with("\x1b[M")) return CutReport::Kind::X10;
    return CutReport::Kind::None;
}

// Notes that bytes, the start of a report that arrived at at_us, were cut
// from it; the caller drops them.
void queue_cut(KeyInput& input, std::string_view bytes, std::int64_t at_us, bool capped) {
    CutReport& cut = input.cut;
    cut.kind = queue_report_kind(bytes);
    if (capped && cut.kind == CutReport::Kind::None) cut.kind = CutReport::Kind::Csi;
    cut.x10_left = bytes.size() < 6 ? 6 - bytes.size() : 0;
    cut.at_us = at_us;
    cut.capped = capped;
}

// The deadline grows to a sequence's gap (from its first byte to its last)
// and half again, at most kLateSequenceUs.
void queue_grow_deadline(KeyInput& input, std::int64_t gap_us) {
    input.deadline_us = std::max(input.deadline_us, std::min(gap_us + gap_us / 2, kLateSequenceUs));
}

// Pre: a report was cut (input.cut). Drops the head bytes that continue it,
// up to its final byte; a byte that does not, or comes too late, ends the cut.
void queue_drop_cut_rest(KeyInput& input) {
    CutReport& cut = input.cut;
    Arrivals& pending = input.pending;
    const std::string_view bytes = pending.view();
    std::size_t n = 0;
    bool whole = false;
    while (n < bytes.size() && !whole) {
        if (!cut.capped && pending.at(n) - cut.at_us > kLateSequenceUs) break;
        const char c = bytes[n];
        if (cut.kind == CutReport::Kind::X10) {
            whole = --cut.x10_left == 0;
        } else if (c >= 0x40 && c <= 0x7E) {
            whole = true;
        } else if (c < 0x20 || c > 0x3F) {
            break;
        }
        ++n;
    }
    if (whole && !cut.capped) queue_grow_deadline(input, pending.at(n - 1) - cut.at_us);
    if (whole || n < bytes.size()) cut.kind = CutReport::Kind::None;
    pending.consume(n);
}

// Pre: an Esc was taken alone at its deadline (lone_esc_at). True when the
// head is the rest of its sequence, or may yet be: result says what to do.
// A rest that is a key or a mouse report is dropped (its Esc already went to
// the program), and the deadline grows from its gap; the start of a report
// is dropped at once, the rest of it as it comes.
bool queue_late_rest(KeyInput& input, std::int64_t now_us, const KeyMap& map, std::int64_t& wake_us,
                     KeyResult& result) {
    const Arrivals& pending = input.pending;
    const std::int64_t esc_at = input.lone_esc_at;
    const std::int64_t until = esc_at + kLateSequenceUs;
    const std::size_t count = queue_arrived_by(pending, until);
    input.lone_esc_at = -1;
    if (count == 0 || !queue_may_continue(pending.view()[0], map)) return false;
    // Appended rather than "\x1b" + string: GCC 12 at -O3 sees a false
    // overlap in that operator+ (-Werror=restrict).
    std::string sequence(1, '\x1b');
    sequence += pending.view().substr(0, count);
    KeyResult r = decode_key(sequence, false, map);
    if (r.status == KeyStatus::NeedMore && queue_report_kind(sequence) != CutReport::Kind::None) {
        queue_cut(input, sequence, esc_at, false);
        result = {KeyStatus::NotAKey, 0, count};
        return true;
    }
    if (r.status == KeyStatus::NeedMore) {
        // Nothing more can come in time: the bytes are what they are.
        if (count < pending.size() || now_us > until) return false;
        input.lone_esc_at = esc_at;
        wake_us = until + 1;
        result = r;
        return true;
    }
    // A report is never typed, even one that makes no event; one that a
    // stray byte ends says nothing of the link.
    const CutReport::Kind report = queue_report_kind(sequence);
    if ((r.status == KeyStatus::NotAKey && report == CutReport::Kind::None) || r.consumed < 2) return false;
    const char last = sequence[r.consumed - 1];
    if (r.status != KeyStatus::NotAKey || report == CutReport::Kind::X10 || (last >= 0x40 && last <= 0x7E))
        queue_grow_deadline(input, pending.at(r.consumed - 2) - esc_at);
    result = r;
    result.consumed -= 1;
    if (result.status == KeyStatus::Complete || result.status == KeyStatus::Mouse) result.status = KeyStatus::NotAKey;
    return true;
}

// What the head of the pending bytes makes at now_us. The rest of a sequence
// that comes late after an Esc taken alone comes back as NotAKey (a key
// dropped) or as its marker. On NeedMore, wake_us is when to decode again.
KeyResult queue_decode_head(KeyInput& input, std::int64_t now_us, const KeyMap& map, std::int64_t& wake_us) {
    wake_us = -1;
    KeyResult late{};
    if (input.lone_esc_at >= 0 && queue_late_rest(input, now_us, map, wake_us, late)) return late;
    const Arrivals& pending = input.pending;
    const std::int64_t head_at = pending.at(0);
    const std::size_t count = queue_arrived_by(pending, head_at + input.deadline_us);
    // A full queue takes no more bytes until some are decoded: what it holds is all there is.
    const bool capped = pending.size() >= kInputCap && count == pending.size();
    const bool expired = count < pending.size() || now_us - head_at > input.deadline_us || capped;
    const std::string_view together = pending.view().substr(0, count);
    KeyResult r = decode_key(together, expired, map);
    if (r.status == KeyStatus::NeedMore) {
        wake_us = head_at + input.deadline_us + 1;
        return r;
    }
    // A report cut short (or any sequence the cap cut) is dropped, and its rest after it.
    if (expired && (capped || queue_report_kind(together) != CutReport::Kind::None) &&
        decode_key(together, false, map).status == KeyStatus::NeedMore) {
        queue_cut(input, together, head_at, capped);
        return {KeyStatus::NotAKey, 0, count};
    }
    // An Esc that only the deadline made a key: the rest may still come.
    if (expired && r.status == KeyStatus::Complete && r.word == kEscWord && r.consumed == 1 &&
        decode_key(together, false, map).status == KeyStatus::NeedMore)
        input.lone_esc_at = head_at;
    return r;
}

// A report on the screen's cells becomes a mouse word with its event; one
// in the margins or past the screen is dropped.
void queue_mouse(KeyInput& input, const MouseReport& report, std::int64_t arrived_us) {
    MouseEvent event;
    event.column = report.column - input.origin.left;
    event.row = report.row - input.origin.top;
    if (report.action == MouseAction::Press) input.mouse_button = report.button;
    event.button = report.button < 0 ? input.mouse_button : report.button;
    event.action = report.action;
    event.at_us = arrived_us;
    if (event.column < 0 || event.column >= kColumns || event.row < 0 || event.row >= kRows) return;
    input.keys.push_back(kMouseWord);
    input.mice.push_back(event);
}

}  // namespace

std::int64_t esc_deadline_us(const char* setting) {
    std::string_view text = setting ? setting : "";
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return kEscDeadlineUs;
    std::int64_t ms = 0;
    for (char c : text) ms = std::min<std::int64_t>(ms * 10 + (c - '0'), 1000000);
    if (negative) ms = 0;
    return std::clamp<std::int64_t>(ms, 1, 1000) * 1000;
}

void Arrivals::append(std::string_view more, std::int64_t arrived_us) {
    bytes.append(more);
    at_us.insert(at_us.end(), more.size(), arrived_us);
}

void Arrivals::consume(std::size_t count) {
    head = std::min(head + count, bytes.size());
    if (head == bytes.size()) {
        bytes.clear();
        at_us.clear();
        head = 0;
    } else if (head >= kCompactBytes && head * 2 >= bytes.size()) {
        bytes.erase(0, head);
        at_us.erase(at_us.begin(), at_us.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }
}

std::int64_t decode_pending(KeyInput& input, std::int64_t now_us, const KeyMap& map) {
    while (input.pending.size() > 0) {
        if (input.cut.kind != CutReport::Kind::None) {
            queue_drop_cut_rest(input);
            continue;
        }
        // Pasted text may fill a field but never presses Enter.
        const char first = input.pending.view()[0];
        if (input.pasting && (first == '\r' || first == '\n')) {
            input.pending.consume(1);
            continue;
        }
        std::int64_t wake_us = -1;
        const KeyResult r = queue_decode_head(input, now_us, map, wake_us);
        if (r.status == KeyStatus::NeedMore) return wake_us;
        const std::int64_t arrived_us = input.pending.at(0);
        input.pending.consume(r.consumed);
        switch (r.status) {
        case KeyStatus::Complete: input.keys.push_back(r.word); break;
        case KeyStatus::Mouse:
            if (map.mouse) queue_mouse(input, r.mouse, arrived_us);
            break;
        case KeyStatus::PasteBegin: input.pasting = true; break;
        case KeyStatus::PasteEnd: input.pasting = false; break;
        default: break;
        }
    }
    return -1;
}

}  // namespace pc::terminal
