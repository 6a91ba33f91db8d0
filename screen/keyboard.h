// Keyboard input: key codes, the key reader and the program's hooks.
#pragma once

#include <cstdint>

// Key codes: the character byte when nonzero, else minus the scan code.
enum Key_Code : std::int16_t {
    Key_Backspace = 8,
    Key_Tab = 9,
    Key_Enter = 13,
    Key_Esc = 27,
    Key_Ctrl_Backspace = 127,
    Key_F1 = -59,
    Key_F2 = -60,
    Key_F3 = -61,
    Key_F4 = -62,
    Key_Home = -71,
    Key_Up = -72,
    Key_PgUp = -73,
    Key_Left = -75,
    Key_Right = -77,
    Key_End = -79,
    Key_Down = -80,
    Key_PgDn = -81,
    Key_Ins = -82,
    Key_Del = -83,
    Key_Mouse = -255,   // a mouse event, held in Last_Mouse; no key makes it
};

extern std::int16_t Last_Key;

// The mouse, as a driver of the PC's day gave it: events come through the
// key readers as Key_Mouse, only while a routine that acts on them reads
// keys; everywhere else they pass unseen, so a click never ends a wait that
// keys end, nor becomes another key.
enum class Mouse_Action : std::uint8_t { Press, Release, Wheel_Up, Wheel_Down };
struct Mouse_Event {
    int Column = 0, Row = 0;   // 1-based cell of the 80x25 screen
    int Button = 0;            // 0 left, 1 middle, 2 right
    Mouse_Action Action = Mouse_Action::Press;
    bool Double = false;       // a second press of the button on the row within 400 ms
};
extern Mouse_Event Last_Mouse;   // the event of the last Key_Mouse read

// While one lives, the key readers hand mouse events on (on = true) or
// pass over them (on = false, for a routine inside one that wants them).
// Its start and its end each put a new screen under the mouse: an event
// that came before that screen was shown goes nowhere, as if it never came.
class Mouse_Wanted {
public:
    explicit Mouse_Wanted(bool on = true);
    ~Mouse_Wanted();
    Mouse_Wanted(const Mouse_Wanted&) = delete;
    Mouse_Wanted& operator=(const Mouse_Wanted&) = delete;

private:
    bool saved_;
};
// Whether the routine reading keys now acts on mouse events.
bool Mouse_Is_Wanted();
// Changes whenever a Mouse_Wanted starts or ends: a click remembered from
// another screen (the line it highlighted) means nothing on this one.
std::uint32_t Mouse_Screen();
// How many mouse events the key readers have passed over so far, so that a
// wait that counts activity (the idle clock) sees them come.
std::uint32_t Mouse_Events_Passed();
// The Key_Mouse read last was used up (it woke the screen): the rest of its
// click, and of a double click it begins, goes nowhere.
void Drop_Rest_Of_Click();

// While one lives, Ctrl+L comes to the key readers as code 12 (a field that
// takes any key stores it); elsewhere the terminal takes it to draw itself
// anew and it never arrives.
class Form_Feed_Wanted {
public:
    Form_Feed_Wanted();
    ~Form_Feed_Wanted();
    Form_Feed_Wanted(const Form_Feed_Wanted&) = delete;
    Form_Feed_Wanted& operator=(const Form_Feed_Wanted&) = delete;

private:
    bool saved_;
};

// Hooks, bound once by each program's main; null means the library default.
extern std::int16_t (*Pending_Key_Hook)();
extern void (*Idle_Hook)();
extern bool (*Key_Filter_Hook)();

std::int16_t Read_Key();    // waits; no hooks; Last_Key untouched
std::int16_t Key_Ready();   // 0 when no key waits; the key stays queued
// An idle loop's next empty Key_Ready may wait up to ms for a key, as the
// loop has nothing to change on the screen before then.
void Idle_Wake_Within(int ms);
std::int16_t Get_Key();     // the reader every list, field and pop-up uses

// The key reader back to program start (Last_Key 0, no mouse event, mouse
// passed over, default hooks); Reset_Screen_Library's part for the keyboard.
void Reset_Keyboard();
