/*
 * Reads the clock once per call and formats that single reading, so hour, minute and second belong
 * to the same moment.
 */
#include "menu/time_text.h"

#include <cstdio>

#include "screen/system.h"

std::string Time_Text(int form) {
    int hour, minute, second, hundredths;
    Dos_Time(hour, minute, second, hundredths);
    // Hours 0 and 12 both show as 12: in form 4, 00:05 is "12:05 am" and 13:05 is "1:05 pm".
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    const bool pm = hour >= 12;
    char out[32];
    switch (form) {
    case 2:
        std::snprintf(out, sizeof out, "%02d:%02d:%02d:%02d", hour, minute, second, hundredths);
        break;
    case 3:
        std::snprintf(out, sizeof out, "%02d%02d%c", h12, minute, pm ? 'p' : 'a');
        break;
    case 4:
        std::snprintf(out, sizeof out, "%d:%02d %s", h12, minute, pm ? "pm" : "am");
        break;
    case 5:
        std::snprintf(out, sizeof out, "%02d%02d", hour, minute);
        break;
    default:
        std::snprintf(out, sizeof out, "%02d%02d%02d%02d", hour, minute, second, hundredths);
        break;
    }
    return out;
}
