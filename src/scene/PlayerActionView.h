#pragma once

#include "domain/RulesetInfo.h"

#include <QGraphicsPixmapItem>
#include <QString>

#include <cstdint>

// The picture of a claim a player makes ("Pong", "Riichi" and so on, with the riichi rulesets'
// own words), beside that player's seat. The game window shows and hides it.
class PlayerActionView : public QGraphicsPixmapItem {
public:
    enum Placement : std::int32_t {
        // A corner of the picture at the item's position, by seat.
        Anchored = 0,
        Centred = 1,
    };

    explicit PlayerActionView(int seat, QGraphicsItem* parent = nullptr);

    // Picks the picture of a claim (a meld type's bit value; for mahjong, detail 2 is a win on a
    // discard, 3 self-drawn) and places it. Other kinds show nothing.
    void showClaim(int kind, int detail);
    // The table's ruleset: chow, pong and kong read differently at riichi tables. Shows nothing
    // new by itself. A number outside the rulesets is kept and counts as no riichi table.
    void setGameType(Ruleset ruleset);
    void setRuleset(int ruleset);
    void setPlacement(int placement);
    // Hides QGraphicsItem::setScale: the picture is drawn at 1.5 x this scale.
    void setScale(double scale);
    // Looks the picture up again: the text pictures follow the language.
    void retranslate();

    int seat() const { return m_seat; }
    int claimKind() const { return m_kind; }
    int claimDetail() const { return m_detail; }
    Ruleset gameType() const { return m_gameType; }
    int placement() const { return m_placement; }
    double pictureScale() const { return m_scale; }
    // The file of the picture shown; empty when none is.
    const QString& pictureName() const { return m_pictureName; }

    // The file a claim is drawn from at a table of that ruleset; empty for kinds without one.
    static QString pictureFor(int kind, int detail, Ruleset ruleset);
    static bool isRiichiTable(Ruleset ruleset);

private:
    std::int32_t m_seat;
    std::int32_t m_kind = 0;
    std::int32_t m_detail = 0;
    // Classic until the window says otherwise.
    Ruleset m_gameType = Ruleset::Classic;
    std::int32_t m_placement = Anchored;
    double m_scale = 1.0;
    QString m_pictureName;
};
