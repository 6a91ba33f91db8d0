/*
 * Prints the command-line help in two halves with a pause between: first the syntax and the layout
 * of a menu file, then a sample menu with notes on exit codes and colours. The pieces go out in
 * table order and carry their own newlines, since the loops add none.
 */
#include "menu/usage.h"

#include <string_view>

#include "menu/message_wait.h"
#include "screen/system.h"

namespace {

constexpr std::string_view Usage_Head[] = {
    "Zorbel Version 1.0  Copyright (c) 2026 Quarlan\n",
    "            All Rights Reserved.\n",
    "Usage: Zorbel <MenuFile>\nWhere the menu file resembles:\n",
    "@$MAIN\nErrorLevel:Option Name\n@$SUBNAME:Option Name\n\n",
    "<Press any key>\n",
};

constexpr std::string_view Usage_Example[] = {
    "Example:\n@$MAIN:Blue\n1:WordPerfect\n2:Lotus 1-2-3\n",
    "Sub1:Printer Utilites\nSub2:Disk Utilities\n\n@$Sub1:Red\n",
    "3:Set Font\n4:Select Network Printer\n\n@$Sub2:Black\n",
    "5:Format\n6:Copy\n\n",
    "When the user escapes, the program will return 0.  Otherwise,\n",
    "When the user selects an option, errorlevel will be set to that\n",
    "specifed to the left of the option.\n",
    "Valid Background colors are : Black, Blue, Brown, Red, Green,\n",
    "Cyan, Magenta and White.\n  Quarlan's HUEPATCH utility may be used to change the\n",
    "settings in the accompanying ZORBEL.VID setup file.\n",
};

}  // namespace

void Show_Usage() {
    for (std::string_view piece : Usage_Head) Write_Stdout(piece);
    // The pause belongs here because the last piece of the first half is the key prompt.
    Wait_After_Message();
    for (std::string_view piece : Usage_Example) Write_Stdout(piece);
}
