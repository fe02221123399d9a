// Text images: claim plates, table messages and page titles, lettered once in the common folder
// (English) and once per language folder. Claim plates fill the side bar's 99 x 47 claim label
// exactly, so they line up there and centre themselves in the scene.

#include "ArtOutput.h"
#include "Generators.h"
#include "Paint.h"
#include "Themes.h"
#include "UiPaint.h"

#include <QLinearGradient>
#include <QPainter>

#include <array>
#include <cmath>

namespace artgen {

namespace {

enum class Plate {
    Claim, // 99 x 47, the side bar's claim label
    Wide, // the washout window's picture
    Small, // markers standing on the hand
    Title, // page titles: lettering only, as wide as the words
};

struct Lettering {
    const char* file;
    Plate plate;
    QColor accent;
    // English (common folder), Japanese, Simplified and Traditional Chinese.
    std::array<const char*, 4> words;
};

const QColor chowGreen(0x3b, 0x86, 0x45);
const QColor pungBlue(0x2d, 0x68, 0xa8);
const QColor kongPurple(0x74, 0x47, 0xa3);
const QColor winRed(0xb3, 0x24, 0x2c);
const QColor tsumoOrange(0xc6, 0x5a, 0x1c);
const QColor riichiAmber(0xb8, 0x80, 0x12);
const QColor tenpaiTeal(0x1d, 0x80, 0x80);
const QColor slate(0x4f, 0x5b, 0x6b);
const QColor warning(0x9a, 0x2a, 0x22);
const QColor furitenViolet(0x6a, 0x4c, 0x7c);

// clang-format off
const std::array<Lettering, 18> letterings { {
    { "claim-chii.png", Plate::Claim, chowGreen, { "Chii", "チー", "吃", "吃" } },
    { "claim-chow.png", Plate::Claim, chowGreen, { "Chow", "チー", "吃", "吃" } },
    { "claim-pon.png", Plate::Claim, pungBlue, { "Pon", "ポン", "碰", "碰" } },
    { "claim-pong.png", Plate::Claim, pungBlue, { "Pung", "ポン", "碰", "碰" } },
    { "claim-kan.png", Plate::Claim, kongPurple, { "Kan", "カン", "杠", "槓" } },
    { "claim-kong.png", Plate::Claim, kongPurple, { "Kong", "カン", "杠", "槓" } },
    { "claim-ron.png", Plate::Claim, winRed, { "Ron", "ロン", "荣和", "榮和" } },
    { "claim-tsumo.png", Plate::Claim, tsumoOrange, { "Tsumo", "ツモ", "自摸", "自摸" } },
    { "claim-mahjong-game-view.png", Plate::Claim, winRed, { "Mahjong!", "和了！", "和牌！", "和牌！" } },
    { "claim-mahjong.png", Plate::Claim, winRed, { "Mahjong", "和了", "和牌", "和牌" } },
    { "claim-riichi.png", Plate::Claim, riichiAmber, { "Riichi", "リーチ", "立直", "立直" } },
    { "claim-tenpai.png", Plate::Claim, tenpaiTeal, { "Tenpai", "テンパイ", "听牌", "聽牌" } },
    { "ready.png", Plate::Claim, chowGreen, { "Ready", "準備完了", "准备就绪", "準備就緒" } },
    { "washout.png", Plate::Wide, slate, { "Washout", "流局", "流局", "流局" } },
    { "timeout.png", Plate::Small, warning, { "Time out", "時間切れ", "超时", "超時" } },
    { "furiten.png", Plate::Small, furitenViolet, { "Furiten", "フリテン", "振听", "振聽" } },
    { "welcome.png", Plate::Title, QColor(), { "Welcome", "ようこそ", "欢迎", "歡迎" } },
    { "howto.png", Plate::Title, QColor(), { "Game Guide", "ゲームガイド", "游戏指南", "遊戲指南" } },
} };
// clang-format on

// Folder under text-images/ for each column of Lettering::words; the first is the common one.
const std::array<const char*, 4> languageFolders { "", "ja", "zh", "zh_TW" };

QSize canvasSize(Plate plate)
{
    switch (plate) {
    case Plate::Claim:
        return { 99, 47 };
    case Plate::Wide:
        return { 288, 50 };
    case Plate::Small:
        return { 110, 36 };
    case Plate::Title:
        break;
    }
    return { 600, 60 };
}

// A rounded enamel plate in a brass rim, with the words in cream on it.
QImage platePicture(const Theme& theme, Plate plate, const QColor& accent, const QString& words, const QString& family)
{
    const QSize size = canvasSize(plate);
    QImage image = transparentCanvas(size.width(), size.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF outer = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 2, -1, -2);
    const qreal radius = outer.height() * 0.32;
    painter.setPen(QPen(theme.outline, 1.2));
    QLinearGradient rim(0, outer.top(), 0, outer.bottom());
    rim.setColorAt(0, theme.metalLight);
    rim.setColorAt(0.5, theme.metalBody);
    rim.setColorAt(1, theme.metalShadow);
    painter.setBrush(rim);
    painter.drawRoundedRect(outer, radius, radius);

    const QRectF inner = outer.adjusted(2.5, 2.5, -2.5, -2.5);
    QLinearGradient enamel(0, inner.top(), 0, inner.bottom());
    enamel.setColorAt(0, accent.lighter(125));
    enamel.setColorAt(0.5, accent);
    enamel.setColorAt(1, accent.darker(190));
    painter.setPen(QPen(withAlpha(theme.outline, 160), 1));
    painter.setBrush(enamel);
    painter.drawRoundedRect(inner, radius - 2, radius - 2);
    // Gloss on the upper half, kept inside the plate.
    QLinearGradient gloss(0, inner.top(), 0, inner.center().y());
    gloss.setColorAt(0, QColor(255, 255, 255, 70));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    painter.drawRoundedRect(inner.adjusted(2, 1, -2, -inner.height() / 2), radius - 3, radius - 3);

    const QSizeF room(inner.width() - 10, inner.height() - 8);
    const QFont font = fittedFont(family, words, room, room.height() * 1.1);
    const QPainterPath text = centredTextPath(words, font, inner.center());
    paintLettering(
        painter, text, QColor(0xff, 0xf8, 0xe2), QColor(0xf0, 0xd9, 0xa0), withAlpha(theme.outline, 220), 1.3);
    return image;
}

// Brass lettering without a plate, cropped to the words (at most 600 x 60).
QImage titlePicture(const Theme& theme, const QString& words, const QString& family)
{
    const QSize limit = canvasSize(Plate::Title);
    constexpr qreal rim = 2;
    constexpr qreal margin = 8;
    const QFont font = fittedFont(family, words, QSizeF(limit.width() - 2 * margin, 40), 46);
    QPainterPath probe;
    probe.addText(0, 0, font, words);
    const int width = std::min(limit.width(), int(std::ceil(probe.boundingRect().width() + 2 * margin)));
    QImage image = transparentCanvas(width, limit.height());
    QPainter painter(&image);
    const QPainterPath text = centredTextPath(words, font, QPointF(width / 2.0, limit.height() / 2.0));
    paintLettering(painter, text, theme.metalLight, theme.metalBody, theme.outline, rim);
    return image;
}

// A small crown: the mark after a manager's name in chat, read at 11 px text size.
QImage managerIcon(const Theme& theme)
{
    QImage image = transparentCanvas(14, 14);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath crown;
    crown.moveTo(1.5, 11.5);
    crown.lineTo(1.5, 4);
    crown.lineTo(4.5, 7.5);
    crown.lineTo(7, 2);
    crown.lineTo(9.5, 7.5);
    crown.lineTo(12.5, 4);
    crown.lineTo(12.5, 11.5);
    crown.closeSubpath();
    QLinearGradient gold(0, 2, 0, 12);
    gold.setColorAt(0, theme.metalLight);
    gold.setColorAt(1, theme.metalBody);
    painter.setPen(QPen(theme.outline, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(gold);
    painter.drawPath(crown);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xc8, 0x25, 0x2f));
    painter.drawEllipse(QPointF(7, 9.2), 1.4, 1.4);
    return image;
}

}

void generateTextImages(ArtOutput& out, const Theme& theme)
{
    for (std::size_t column = 0; column < languageFolders.size(); ++column) {
        const QString language = QString::fromLatin1(languageFolders[column]);
        const QString folder
            = language.isEmpty() ? QStringLiteral("text-images/") : QStringLiteral("text-images/%1/").arg(language);
        const QString family = familyForLanguage(language);
        for (const Lettering& lettering : letterings) {
            const QString words = QString::fromUtf8(lettering.words[column]);
            const QImage picture = lettering.plate == Plate::Title
                ? titlePicture(theme, words, family)
                : platePicture(theme, lettering.plate, lettering.accent, words, family);
            out.save(theme.bundle, folder + QLatin1String(lettering.file), picture);
        }
    }
    // A pictogram, the same in every language.
    out.save(theme.bundle, QStringLiteral("text-images/chat-manager-icon.png"), managerIcon(theme));
}

}
