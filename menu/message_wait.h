// The pause after a message the menu program writes on standard output.
#pragma once

// The wait for a key after a message on standard output; the clock it
// showed meanwhile goes again. No wait when standard output is redirected
// (the message went to the file, not the screen).
void Wait_After_Message();
