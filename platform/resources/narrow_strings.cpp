// LoadStringA: a string of the module's string tables in the platform's narrow form,
// one byte per UTF-16 unit (Latin-1; a unit above U+00FF becomes '?'), as the toolkit and
// the tooltips read narrow text. What must hold: at most bufferSize - 1 bytes and the
// terminator are written, and the result is the count of bytes before it.
#include "win_resources.h"

namespace {

char narrowUnit(WCHAR unit) { return unit > 0xFF ? '?' : static_cast<char>(static_cast<unsigned char>(unit)); }

} // namespace

int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize)
{
    if (buffer == nullptr || bufferSize <= 0)
        return 0;
    buffer[0] = 0;
    const WCHAR* text = nullptr;
    const int length = LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr)
        return 0;
    const int count = length < bufferSize - 1 ? length : bufferSize - 1;
    for (int i = 0; i < count; ++i)
        buffer[i] = narrowUnit(text[i]);
    buffer[count] = 0;
    return count;
}
