// Checks the number patterns against a 128-bit reference for any byte count, unit and
// separators: the digits read back give the figure rounded half upward.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "measure/number_format.h"

namespace
{
    // Wide enough for a 64-bit count times 100 and then doubled, which would overflow 64 bits. The
    // keyword keeps pedantic builds from warning about the type.
    __extension__ using Wide = unsigned __int128;

    // Adds half a divisor before dividing, all doubled to stay in whole numbers: 1536 over 1024
    // gives 4096 / 2048 = 2, while 1535 gives 4094 / 2048 = 1.
    Wide roundedReference(Wide numerator, Wide divisor)
    {
        return (numerator * 2 + divisor) / (divisor * 2);
    }

    // The digits of text with the separators taken out, as a number (0 for no digits).
    Wide digitsOf(const std::string &text, const std::string &skip)
    {
        Wide value = 0;
        for (std::size_t i = 0; i < text.size();)
        {
            // A separator may be several bytes long, so it is compared whole. An empty one must
            // not get here: it would match everywhere and never move i forward.
            if (!skip.empty() && (text.compare(i, skip.size(), skip) == 0))
            {
                i += skip.size();
                continue;
            }
            if ((text[i] < '0') || (text[i] > '9'))
                std::abort();
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
            ++i;
        }
        return value;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Eight bytes for the count, one for the divisor and one for both separators.
    if (size < 10)
        return 0;
    std::uint64_t numerator = 0;
    std::memcpy(&numerator, data, sizeof(numerator));
    static constexpr std::uint64_t Divisors[] = {1, 1024, 1048576};
    const std::uint64_t divisor = Divisors[data[8] % 3];
    static const char *const Thousands[] = {",", ".", "\xE2\x80\xAF", "'", ""};
    static const char *const Decimals[] = {".", ","};
    const vantrel::measure::Separators separators {Thousands[data[9] % 5], Decimals[(data[9] / 5) % 2]};
    // With equal separators the text could not be read back without doubt.
    if (separators.thousands == separators.decimal)
        return 0;

    const std::string whole = vantrel::measure::formatWholePattern(numerator, divisor, separators);
    if (whole.empty() || (whole.back() != ' '))
        std::abort();
    if (digitsOf(whole.substr(0, whole.size() - 1), separators.thousands) != roundedReference(numerator, divisor))
        std::abort();

    const std::string decimal = vantrel::measure::formatDecimalPattern(numerator, divisor, separators);
    // The decimal separator is expected even when no digits follow it.
    const std::size_t point = decimal.rfind(separators.decimal);
    if (point == std::string::npos)
        std::abort();
    const std::string fraction = decimal.substr(point + separators.decimal.size());
    if ((fraction.size() > 2) || (!fraction.empty() && (fraction.back() == '0')))
        std::abort();
    // A single digit stands for tenths, so "5" counts as 50 hundredths; trailing zeros are not
    // written.
    const Wide hundredths = digitsOf(decimal.substr(0, point), separators.thousands) * 100
            + (fraction.empty() ? 0 : digitsOf(fraction, "") * (fraction.size() == 1 ? 10 : 1));
    if (hundredths != roundedReference(Wide {numerator} * 100, divisor))
        std::abort();
    return 0;
}
