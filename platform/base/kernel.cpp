// kernel32's stateless calls: thread and process identity, Sleep, MulDiv and the
// UTF-16 string helpers. What must hold: no helper reads past a terminator or writes
// past the count it is given; MulDiv never overflows.
#include "base/text_conversion.h"
#include "win_kernel.h"

#include <chrono>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

void Sleep(DWORD milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // Two 32-bit factors always fit a 64-bit product, so this multiplication cannot overflow.
    long long product = static_cast<long long>(number) * numerator;
    long long divisor = denominator < 0 ? -static_cast<long long>(denominator) : denominator;
    bool negative = (product < 0) != (denominator < 0);
    // Adding half the divisor to the magnitude rounds halves away from zero: MulDiv(-7, 1, 2)
    // gives (7 + 1) / 2 = 4, then -4.
    long long magnitude = (product < 0 ? -product : product) + divisor / 2;
    long long result = magnitude / divisor;
    if (negative)
        result = -result;
    // A quotient outside int answers -1, as a zero denominator does, so a caller cannot tell
    // either from a true -1.
    if (result > 0x7FFFFFFFLL || result < -0x80000000LL)
        return -1;
    return static_cast<int>(result);
}

int lstrlenW(LPCWSTR text)
{
    if (text == nullptr)
        return 0;
    int length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

LPWSTR lstrcpynW(LPWSTR destination, LPCWSTR source, int maximum)
{
    if (destination == nullptr || maximum <= 0)
        return destination;
    // The index outlives the loop to place the terminator: with maximum 4, "abcdef" becomes "abc"
    // and a zero at index 3. A null source leaves an empty string.
    int i = 0;
    if (source != nullptr)
        for (; i < maximum - 1 && source[i] != 0; ++i)
            destination[i] = source[i];
    destination[i] = 0;
    return destination;
}

int lstrcmpW(LPCWSTR first, LPCWSTR second)
{
    // Null sorts before every string, the empty one included, and two nulls are equal.
    if (first == nullptr || second == nullptr)
        return first == second ? 0 : (first == nullptr ? -1 : 1);
    for (;; ++first, ++second) {
        if (*first != *second)
            return *first < *second ? -1 : 1;
        if (*first == 0)
            return 0;
    }
}

int lstrcmpiW(LPCWSTR first, LPCWSTR second)
{
    if (first == nullptr || second == nullptr)
        return first == second ? 0 : (first == nullptr ? -1 : 1);
    for (;; ++first, ++second) {
        // Only A to Z fold, so accented letters still differ by case. Lowering also moves letters
        // past '_': "A" sorts after "_" here, but before it in lstrcmpW.
        char16_t a = platform::lowerAscii(*first);
        char16_t b = platform::lowerAscii(*second);
        if (a != b)
            return a < b ? -1 : 1;
        if (a == 0)
            return 0;
    }
}
