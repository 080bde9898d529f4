/*
 * Damages a copy of a file's bytes one to three times and takes each choice from the caller's
 * generator, so the caller's seed fixes the whole run of damaged files.
 */
#include "unit/FileMutations.h"

#include <cctype>
#include <cstdint>

QByteArray MutatedFile(const QByteArray& good, std::mt19937& random)
{
    // Gives 0 to n - 1. n must not be zero, which is why the loop below ends once the bytes are
    // empty.
    const auto below = [&](qsizetype n) { return static_cast<qsizetype>(random() % static_cast<std::uint32_t>(n)); };
    QByteArray bytes = good;
    const int mutations = 1 + static_cast<int>(below(3));
    for (int m = 0; m < mutations && !bytes.isEmpty(); ++m) {
        switch (below(4)) {
        case 0: // a byte flipped to anything
            bytes[below(bytes.size())] = static_cast<char>(random() & 0xFF);
            break;
        case 1: { // a line deleted
            // With no line end at or before the picked byte, lastIndexOf gives -1 and the line
            // starts at 0.
            const qsizetype start = bytes.lastIndexOf('\n', below(bytes.size())) + 1;
            const qsizetype end = bytes.indexOf('\n', start);
            bytes.remove(start, end < 0 ? bytes.size() - start : end - start + 1);
            break;
        }
        case 2: { // a number changed: one digit replaced, a sign put before it, or more digits
            const qsizetype at = below(bytes.size());
            qsizetype digit = at;
            while (digit < bytes.size() && !std::isdigit(static_cast<unsigned char>(bytes[digit])))
                ++digit;
            // No digit from the picked place to the end: this turn changes nothing.
            if (digit == bytes.size())
                break;
            static const char* const inserts[] = {"-", "9", "99999999999", "0x", "7"};
            if (random() % 2)
                bytes[digit] = static_cast<char>('0' + random() % 10);
            else
                bytes.insert(digit, inserts[below(5)]);
            break;
        }
        default: // cut short
            bytes.truncate(below(bytes.size()));
            break;
        }
    }
    return bytes;
}
