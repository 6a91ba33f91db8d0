// The pop-up desk calculator (F2 in any menu).
#pragma once

void Calculator();
