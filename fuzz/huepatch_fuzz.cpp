// The video setup program on the scripted PC with a generated video file
// and help file. The input: a flags byte (monochrome, no video file, no
// help file), then the video file, the help file and the key stream,
// joined by Fuzz_Part_Separator (fuzz_support.h).
//
// Properties: the status is 0; a run that ran out of keys wrote nothing;
// a video file that changed is the 14 bytes of one; the help file is only
// read; no other file is left in the folder.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "setup/help_file.h"
#include "setup/huepatch.h"

namespace {

const std::string Huepatch_Video = "colours.vid";
const std::string Huepatch_Help = "HUEPATCH.HLP";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz_Input input{std::string_view(reinterpret_cast<const char*>(data), size)};
    const std::uint8_t flags = input.Byte();
    const std::string_view video = input.Part(Fuzz_Part_Separator);
    const std::string_view help = input.Part(Fuzz_Part_Separator);
    const bool has_video = (flags & 2) == 0;
    const bool has_help = (flags & 4) == 0;

    pc::scripted::start({.mode = flags & 1 ? 7 : 3});
    // An installed help file must not stand in for the generated one.
    Help_Data_Folder = "/nonexistent/zorbel";
    if (has_video) pc::scripted::write_file(Huepatch_Video, video);
    if (has_help) pc::scripted::write_file(Huepatch_Help, help);
    Fuzz_Push_Keys(input.rest);

    const int status = pc::scripted::run_main(
        [](int argc, const char* const* argv) { return Huepatch_Main(argc, argv); }, "huepatch", {Huepatch_Video});
    FUZZ_CHECK(status == 0, "the video setup program ends with status 0");

    const std::optional<std::string> after = pc::scripted::read_file(Huepatch_Video);
    const std::optional<std::string> before = has_video ? std::optional<std::string>(video) : std::nullopt;
    if (pc::scripted::exhausted()) FUZZ_CHECK(after == before, "a run out of keys writes nothing");
    if (after != before) FUZZ_CHECK(after && after->size() == 14, "a written video file is 14 bytes");
    if (has_help) FUZZ_CHECK(pc::scripted::read_file(Huepatch_Help) == std::string(help), "the help file is only read");

    std::set<std::string> expected;
    if (after) expected.insert(Huepatch_Video);
    if (has_help) expected.insert(Huepatch_Help);
    FUZZ_CHECK(pc::scripted::folder_names() == std::vector<std::string>(expected.begin(), expected.end()),
               "no other file is left in the folder");
    return 0;
}
