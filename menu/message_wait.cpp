#include "menu/message_wait.h"

#include "menu/idle.h"
#include "screen/keyboard.h"
#include "screen/system.h"

// Only a message on the screen waits: one that went to a redirected
// standard output was never seen, so nobody would know to press a key.
void Wait_After_Message() {
    if (!Stdout_Is_Screen()) return;
    Get_Key();
    Clear_Clock();
}
