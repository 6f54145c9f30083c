#include "measure/number_format.h"

#include <string_view>

namespace vantrel::measure
{
    namespace
    {
        // numerator / divisor rounded half upward, without overflow for any 64-bit numerator
        // (divisors are unit sizes, far below 2^56).
        std::uint64_t roundedQuotient(std::uint64_t numerator, std::uint64_t divisor)
        {
            const std::uint64_t quotient = numerator / divisor;
            const std::uint64_t remainder = numerator % divisor;
            return quotient + ((remainder >= divisor - remainder) ? 1 : 0);
        }

        std::string groupedDigits(std::uint64_t value, std::string_view thousands)
        {
            if (value == 0)
                return {};
            const std::string digits = std::to_string(value);
            std::string grouped;
            grouped.reserve(digits.size() + (digits.size() / 3) * thousands.size());
            for (std::size_t i = 0; i < digits.size(); ++i)
            {
                if ((i > 0) && (((digits.size() - i) % 3) == 0))
                    grouped += thousands;
                grouped += digits[i];
            }
            return grouped;
        }
    }

    std::string formatWholePattern(std::uint64_t numerator, std::uint64_t divisor, const Separators &separators)
    {
        return groupedDigits(roundedQuotient(numerator, divisor), separators.thousands) + ' ';
    }

    std::string formatDecimalPattern(std::uint64_t numerator, std::uint64_t divisor, const Separators &separators)
    {
        // Hundredths, rounded half upward, from the whole part and the remainder separately
        // so that nothing overflows; a remainder that rounds to 100 hundredths carries.
        std::uint64_t whole = numerator / divisor;
        std::uint64_t decimals = roundedQuotient((numerator % divisor) * 100, divisor);
        if (decimals == 100)
        {
            ++whole;
            decimals = 0;
        }

        std::string text = groupedDigits(whole, separators.thousands) + separators.decimal;
        if (decimals != 0)
        {
            text += static_cast<char>('0' + (decimals / 10));
            if ((decimals % 10) != 0)
                text += static_cast<char>('0' + (decimals % 10));
        }
        return text;
    }
}
