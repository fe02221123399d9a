#pragma once

// Offers written the way a test reads them: "chow:2 pong:4 mahjong:0", a type name and a
// tile code per offer.

#include "domain/Tile.h"

#include <QString>
#include <QStringList>

#include <map>

namespace claimoffers {

inline meld_offer_vector parse(const QString& text)
{
    static const std::map<QString, meld> types = {
        { "chow", CHOW },
        { "pong", PONG },
        { "pongToKong", PONG_TO_KONG },
        { "kong", KONG },
        { "mahjong", MAHJONG },
        { "pair", PAIR },
        { "bonus", BONUS },
        { "riichi", RIICHI },
    };
    meld_offer_vector offers;
    for (const QString& item : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(':');
        const auto type = types.find(parts.value(0));
        if (type == types.end() || parts.size() != 2)
            qFatal("bad offer text %s", qPrintable(item));
        offers.push_back(meld_offer { type->second, tile(std::int8_t(parts[1].toInt())) });
    }
    return offers;
}

}
