// Where the terminal probe draws what: shared by the probe, its tests and
// the benchmarks. Columns and rows are 1-based.
#pragma once

namespace probe {

// Glyph grid: byte b at column 1 + b % 32, row 1 + b / 32, attribute 07h.
constexpr int kGlyphColumn = 1, kGlyphRow = 1;
// Attribute grid: attribute a at column 41 + a % 16, row 1 + a / 16, char 'x'.
constexpr int kAttributeColumn = 41, kAttributeRow = 1;
constexpr char kAttributeChar = 'x';
// A window with a shadow and the key display inside it.
constexpr int kWindowColumn = 4, kWindowRow = 10, kWindowWidth = 30, kWindowHeight = 8;
constexpr int kCodeColumn = 6, kCodeRow = 12;      // "Code: %6d"
constexpr int kCountColumn = 6, kCountRow = 13;    // "Count: %5d"
// A mouse event, while Ctrl+O has the probe want them: "Mouse: column row
// button action double" (the cell 1-based, the action as Mouse_Action counts).
constexpr int kMouseColumn = 6, kMouseRow = 14;
// The line that Ctrl+T switches between two attributes (16 cells).
constexpr int kToggleColumn = 41, kToggleRow = 20, kToggleWidth = 16;

// Keys the probe acts on instead of showing them.
constexpr int kExitKey = 24;        // Ctrl+X: ends with kExitStatus
constexpr int kExitStatus = 3;
constexpr int kToggleKey = 20;      // Ctrl+T: switches the toggle line
constexpr int kCursorKey = 22;      // Ctrl+V: hides or shows the cursor
constexpr int kStdoutKey = 16;      // Ctrl+P: writes kStdoutText to standard output
constexpr int kMouseKey = 15;       // Ctrl+O: mouse events are read, or passed over again
constexpr const char* kStdoutText = "probe output\r\n";
constexpr const char* kMessage = "Terminal probe: keys show their codes";

}  // namespace probe
