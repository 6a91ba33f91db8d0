// The date field: MM/DD/YY or nothing.
#pragma once

#include <string>

// Edits a date at the cursor until it is empty or a valid date, and leaves
// it as MM/DD/YY. Typed dashes, missing zeros and six digits in a row are
// accepted. The ending key is left in Last_Key.
void Edit_Date(std::string& value);
