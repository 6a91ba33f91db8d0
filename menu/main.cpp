// zorbel: the menu program on the terminal.
#include "menu/zorbel.h"
#include "pc/terminal/terminal.h"
#include "screen/system.h"

int main(int argc, char** argv) {
    pc::terminal::start();
    Exit_Program(Zorbel_Main(argc, argv));
}
