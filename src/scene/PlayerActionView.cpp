/*
 * Picks a claim picture by claim kind and ruleset, loads it, and sets the item's transform so the
 * picture sits beside its seat. showClaim stores the kind and detail, so setPlacement, setScale
 * and retranslate can redraw the last claim with new settings. setGameType only stores the
 * ruleset, which takes effect at the next showClaim. The transform centres or anchors the picture,
 * turns it for side seats and scales it to 1.5 times the picture scale.
 */
#include "scene/PlayerActionView.h"

#include "domain/Tile.h"
#include "scene/SceneLog.h"

#include <QPixmap>
#include <QTransform>

PlayerActionView::PlayerActionView(int seat, QGraphicsItem* parent)
    : QGraphicsPixmapItem(parent)
    , m_seat(seat)
{
    // Smooth filtering suits the 1.5 x scaling that showClaim applies.
    setTransformationMode(Qt::SmoothTransformation);
}

bool PlayerActionView::isRiichiTable(Ruleset ruleset)
{
    // A number outside the rulesets would make the lookup throw; it is simply no riichi table.
    const std::optional<Ruleset> known = rulesetFromInt(toInt(ruleset));
    return known && rulesetInfo(*known).isRiichi();
}

QString PlayerActionView::pictureFor(int kind, int detail, Ruleset ruleset)
{
    const auto byTable = [ruleset](const char* riichi, const char* other) {
        return QString::fromLatin1(isRiichiTable(ruleset) ? riichi : other);
    };
    switch (kind) {
    case CHOW:
        return byTable("textimages:claim-chii.png", "textimages:claim-chow.png");
    case PONG:
        return byTable("textimages:claim-pon.png", "textimages:claim-pong.png");
    case KONG:
        return byTable("textimages:claim-kan.png", "textimages:claim-kong.png");
    case MAHJONG:
        if (detail == 2)
            return QStringLiteral("textimages:claim-ron.png");
        if (detail == 3)
            return QStringLiteral("textimages:claim-tsumo.png");
        return QStringLiteral("textimages:claim-mahjong-game-view.png");
    case RIICHI:
        return QStringLiteral("textimages:claim-riichi.png");
    default:
        return {};
    }
}

void PlayerActionView::showClaim(int kind, int detail)
{
    m_kind = kind;
    m_detail = detail;
    m_pictureName = pictureFor(kind, detail, m_gameType);
    QPixmap pixmap;
    // A kind without a picture leaves the pixmap null without a warning. A failed load also leaves
    // it null but warns, and either way the item shows nothing.
    if (!m_pictureName.isEmpty() && !pixmap.load(m_pictureName))
        qCWarning(lcScene).noquote() << "claim picture missing:" << m_pictureName;
    setPixmap(pixmap);

    // Logical size: a picture for a sharper screen is placed like the plain one.
    const QSizeF size = pixmap.deviceIndependentSize();
    // Sizes are truncated to whole logical pixels and halved by integer division, so a 101-wide
    // picture shifts by 50.
    const int w = int(size.width());
    const int h = int(size.height());
    QTransform transform;
    // Each *= adds a step applied after the earlier ones: the centring shift, then the turn, then
    // the seat's anchor shift, then the scaling.
    if (m_placement == Centred)
        transform *= QTransform::fromTranslate(-(w / 2), -(h / 2));
    if (m_seat == RIGHT)
        transform *= QTransform().rotate(270);
    else if (m_seat == LEFT)
        transform *= QTransform().rotate(90);
    // After a quarter turn, width and height trade places. For RIGHT, the 270 turn takes the
    // picture to x 0..h and y -w..0, and the shift by w brings it to y 0..w, putting its top-left
    // corner at the item's position.
    if (m_placement == Anchored) {
        switch (m_seat) {
        case BOTTOM:
            transform *= QTransform::fromTranslate(-w, 0);
            break;
        case RIGHT:
            transform *= QTransform::fromTranslate(0, w);
            break;
        case TOP:
            transform *= QTransform::fromTranslate(0, -h);
            break;
        case LEFT:
            transform *= QTransform::fromTranslate(0, -w);
            break;
        default:
            break;
        }
    }
    // Scaling comes last, so the offsets above are in unscaled logical pixels and grow with the
    // scale.
    transform *= QTransform::fromScale(1.5 * m_scale, 1.5 * m_scale);
    setTransform(transform);
}

void PlayerActionView::setGameType(Ruleset ruleset)
{
    // The warning is only logged, and the value is stored as given.
    if (!rulesetFromInt(toInt(ruleset)))
        qCWarning(lcScene) << "claim picture: ruleset" << toInt(ruleset) << "unknown, drawn as no riichi table";
    m_gameType = ruleset;
}

void PlayerActionView::setRuleset(int ruleset)
{
    // The int is cast without a range check; setGameType reports a number outside the rulesets.
    setGameType(static_cast<Ruleset>(ruleset));
}

void PlayerActionView::setPlacement(int placement)
{
    m_placement = placement;
    // Redraws the current claim so the new placement shows at once.
    showClaim(m_kind, m_detail);
}

void PlayerActionView::setScale(double scale)
{
    m_scale = scale;
    showClaim(m_kind, m_detail);
}

void PlayerActionView::retranslate()
{
    showClaim(m_kind, m_detail);
}
