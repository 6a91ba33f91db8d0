// Placeholder until the calculator lands: it returns at once.
#include "calculator/calculator.h"

void Calculator() {}
