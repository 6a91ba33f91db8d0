/*
 * Holds the process-wide generation, the menu program's until it is set otherwise.
 */
#include "screen/generation.h"

Generation Library_Generation = Generation::Menu_Program;
