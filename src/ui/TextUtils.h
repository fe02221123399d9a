#pragma once

// Display texts that need Qt GUI: shortening by font metrics, coloured rich text. The
// plain ones are in "base/Utils.h".

#include <QColor>
#include <QFontMetrics>
#include <QString>

namespace Utils {

QString elidedText(const QFontMetrics& fm, const QString& text, Qt::TextElideMode mode, int width);

// Rich-text snippets; text, url and colour are escaped, so plain text goes in as shown.
QString htmlFont(const QString& text, const QColor& color);
QString htmlLink(const QString& url, const QString& text, const QColor& color = QColor());

// A tooltip that shows text as typed, line breaks kept: Qt takes a tooltip whose first line
// looks like markup for rich text, so such a text goes escaped (the others unchanged).
QString plainToolTip(const QString& text);

}
