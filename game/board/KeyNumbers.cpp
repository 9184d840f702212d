/*
 * Turns a digit key's character into a level number by its place in the key row.
 */
#include "game/board/KeyNumbers.h"

namespace Vorn {

int32_t KeyToLevelNumber(char16_t character, int32_t maximum)
{
    static const char16_t shifted[] = u"!@#$%^&*()";
    int32_t number = 0;
    if (character >= u'1' && character <= u'9')
        number = character - u'0';
    else if (character == u'0')
        number = 10;
    for (int32_t i = 0; i < 10 && number == 0; ++i) {
        // '#' stands at index 2 and gives 13.
        if (character == shifted[i])
            number = 11 + i;
    }
    return number != 0 && number <= maximum ? number : 0;
}

} // namespace Vorn
