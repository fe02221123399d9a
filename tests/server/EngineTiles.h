#pragma once

// Hands written as text for the engine tests: "123b 456c 789d EE" — digits then the suit
// (b bamboo, c character, d circle), honours as letters (E S W N winds, G R H green, red
// and white dragon), F1-F8 the flowers and seasons.

#include "domain/Tile.h"

#include <QString>
#include <QStringList>

namespace enginetest {

inline tile_vector tiles(const QString& text)
{
    tile_vector out;
    for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (token.startsWith(QLatin1Char('F'))) {
            out.push_back(tile(std::int8_t(33 + token.mid(1).toInt())));
            continue;
        }
        const QChar last = token.back();
        const int suit = last == QLatin1Char('b') ? 0
            : last == QLatin1Char('c')            ? 9
            : last == QLatin1Char('d')            ? 18
                                                  : -1;
        if (suit >= 0) {
            for (QChar digit : token.chopped(1))
                out.push_back(tile(std::int8_t(suit + digit.digitValue() - 1)));
            continue;
        }
        for (QChar c : token)
            out.push_back(tile(std::int8_t(27 + QStringLiteral("ESWNGRH").indexOf(c))));
    }
    return out;
}

inline QString text(const tile_vector& ts)
{
    QStringList parts;
    for (tile t : ts)
        parts << QString::number(t.code);
    return parts.join(QLatin1Char(','));
}

}
