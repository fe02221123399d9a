// Interface art for one bundle, and the contact sheet that shows all of it at a glance. The
// default bundle carries the common interface set; the partner bundle adds its splash.

#include "ArtOutput.h"
#include "Generators.h"
#include "Paint.h"
#include "Themes.h"
#include "UiPaint.h"

#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace artgen {

// The theme whose bundle is "default" gets icons, panels, logo, avatars and text images, in that
// order; any other bundle gets only its splash.
void generateInterfaceArt(ArtOutput& out, const Theme& theme)
{
    if (theme.bundle == u"default") {
        generateIcons(out, theme);
        generatePanels(out, theme);
        generateLogo(out, theme);
        generateAvatars(out, theme);
        generateTextImages(out, theme);
    } else {
        generateSplash(out, theme);
    }
}

namespace {

// The sheet's width is fixed; its height is measured from the content before anything is painted.
constexpr int sheetWidth = 1500;
constexpr int gap = 14;
constexpr int labelHeight = 16;
// A picture wider or taller than this is scaled to fit inside it with its aspect ratio kept; for
// example 1480x1080 becomes 740x540.
constexpr QSize largest(740, 540);
// Pictures this small are also shown enlarged, so their pixels can be judged.
constexpr int tinyEdge = 24;
// A 16x16 picture thus gets an extra 48x48 copy labelled "x3".
constexpr int zoom = 3;

const QColor sheetBackground(0x30, 0x30, 0x33);
const QColor labelColour(0xd8, 0xd8, 0xd0);

// One titled block of the sheet, with its files in the order they were sorted in.
struct Section {
    QString title;
    QStringList files; // relative to the output root
};

// One tile: its caption, and the picture after any reduction or enlargement.
struct Item {
    QString label;
    QImage picture; // as shown
};

// Each file under root becomes one or two items. A file that cannot be read is added to problems
// and skipped, so its section simply shows fewer tiles.
QList<Item> itemsOf(const QString& root, const QStringList& files, QStringList& problems)
{
    QList<Item> items;
    for (const QString& file : files) {
        QImageReader reader(root + QLatin1Char('/') + file);
        QImage image = reader.read();
        if (image.isNull()) {
            problems << file;
            continue;
        }
        // Sections name the folder, so avatars and text images are labelled by file name alone.
        const QString inBundle = file.section(QLatin1Char('/'), 1);
        // The first path segment is dropped; "default/avatars/a.png" is labelled "a.png", while
        // "default/icons/x.png" keeps "icons/x.png".
        const QString name = inBundle.startsWith(u"avatars/") || inBundle.startsWith(u"text-images/")
            ? inBundle.section(QLatin1Char('/'), -1)
            : inBundle;
        const QString size = QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
        // An oversized picture gets only its reduced tile, never the enlarged copy.
        if (image.width() > largest.width() || image.height() > largest.height()) {
            items.append({ QStringLiteral("%1 %2 (reduced)").arg(name, size),
                image.scaled(largest, Qt::KeepAspectRatio, Qt::SmoothTransformation) });
            continue;
        }
        items.append({ QStringLiteral("%1 %2").arg(name, size), image });
        // Both sides must be at most 24, so 24x30 is not enlarged; the enlarged copy follows the
        // original and so sits beside it in the row.
        if (image.width() <= tinyEdge && image.height() <= tinyEdge)
            items.append({ QStringLiteral("x%1").arg(zoom), image.scaled(image.size() * zoom) });
    }
    return items;
}

// Lays the items out in rows; paints when painter is given, and returns the height used.
int layoutSection(QPainter* p, int top, const Section& section, const QList<Item>& items)
{
    // The fonts and metrics are needed even when only measuring, because the label's width helps
    // decide each tile's width.
    const QFont titleFont = letteringFont(latinFamily(), 18);
    const QFont labelFont = letteringFont(latinFamily(), 10, false);
    const QFontMetrics labelMetrics(labelFont);
    if (p) {
        p->setFont(titleFont);
        p->setPen(QColor(0xf2, 0xd8, 0x8a));
        p->drawText(QRect(gap, top, sheetWidth - 2 * gap, 26), Qt::AlignLeft | Qt::AlignVCenter, section.title);
    }
    // Rows start 30 pixels down, below the 26-pixel title band.
    int y = top + 30;
    int x = gap;
    int rowHeight = 0;
    for (const Item& item : items) {
        // A tile is as wide as its picture or its label, whichever is wider, with the label's
        // share capped at 220; a 16-pixel icon with a 300-pixel label takes 220, and its label is
        // elided in the middle.
        const int width = std::max(item.picture.width(), std::min(labelMetrics.horizontalAdvance(item.label) + 2, 220));
        const int height = item.picture.height() + labelHeight;
        // A new row starts when the tile would cross the right margin, but never for a row's first
        // tile, so a tile wider than the space left still gets placed.
        if (x + width > sheetWidth - gap && x > gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        if (p) {
            const QRect frame(QPoint(x, y), item.picture.size());
            // The checkerboard goes down first so the picture is drawn over it.
            checkerboard(*p, frame);
            p->drawImage(frame.topLeft(), item.picture);
            p->setFont(labelFont);
            p->setPen(labelColour);
            const QString label = labelMetrics.elidedText(item.label, Qt::ElideMiddle, width);
            // The label starts 2 pixels below the frame's last row of pixels.
            p->drawText(QRect(x, frame.bottom() + 2, width, labelHeight), Qt::AlignLeft | Qt::AlignTop, label);
        }
        x += width + gap;
        rowHeight = std::max(rowHeight, height);
    }
    // The height counts the title, every row and a trailing gap, so a section with no items still
    // takes 30 + 14 = 44 pixels.
    return y + rowHeight + gap - top;
}

}

// Files are sorted into sections by path, then every section is read once and measured, and the
// sheet is allocated at exactly the measured height before the painting pass.
void generateUiContactSheet(ArtOutput& out, const QString& root, const QStringList& files)
{
    Section interface {
        QStringLiteral("Interface images"), { }
    };
    Section avatars { QStringLiteral("Stock avatars (avatars/)"), {} };
    QList<Section> textSections;
    // Returns the language's section, creating it on first use; the reference is used at once,
    // before any further append to textSections.
    auto textSection = [&](const QString& language) -> Section& {
        const QString title = QStringLiteral("Text images: %1").arg(language);
        for (Section& s : textSections) {
            if (s.title == title)
                return s;
        }
        textSections.append({ title, {} });
        return textSections.last();
    };
    for (const QString& file : files) {
        const QString inBundle = file.section(QLatin1Char('/'), 1);
        if (inBundle.startsWith(u"avatars/")) {
            avatars.files << file;
        } else if (inBundle.startsWith(u"text-images/")) {
            const QStringList parts = inBundle.split(QLatin1Char('/'));
            // "default/text-images/fr/a.png" splits into three parts and goes under "fr";
            // "default/text-images/a.png" has only two and goes under the common heading.
            textSection(parts.size() > 2 ? parts.at(1) : QStringLiteral("common (English)")).files << file;
        } else {
            interface.files << file;
        }
    }

    // Interface first, then avatars, then the text sections in the order their languages first
    // appeared.
    QList<Section> sections { interface, avatars };
    sections += textSections;
    QStringList unreadable;
    QList<QList<Item>> items;
    int height = gap;
    for (const Section& section : sections) {
        items.append(itemsOf(root, section.files, unreadable));
        // The measuring pass; the items are kept so the painting pass reuses them instead of
        // reading the files again.
        height += layoutSection(nullptr, height, section, items.last());
    }

    // The sheet has no alpha channel, so it is filled with the background before painting.
    QImage sheet(sheetWidth, height, QImage::Format_RGB32);
    sheet.fill(sheetBackground);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    int top = gap;
    for (qsizetype i = 0; i < sections.size(); ++i)
        top += layoutSection(&p, top, sections.at(i), items.at(i));
    p.end();
    // Unreadable files are only reported; the sheet is still saved without them.
    for (const QString& file : unreadable)
        std::fprintf(stderr, "mj_artgen: contact sheet: cannot read back %s\n", qPrintable(file));
    // Outside the bundles: the sheet is for people, not for the client.
    out.save(QStringLiteral("."), QStringLiteral("contact-ui.png"), sheet);
}

}
