/*
 * Decodes an avatar from raw bytes under fixed limits. The byte count is checked first, then the
 * format read from the leading bytes, then the picture size from its header, and only then are the
 * pixels decoded.
 */
#include "xmpp/XMPPVCard.h"

#include "xmpp/XmppLog.h"

#include <QBuffer>
#include <QImageReader>

QByteArray XMPPVCard::imageFormat(const QByteArray& data)
{
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (data.startsWith("\xff\xd8\xff"))
        return QByteArrayLiteral("jpeg");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    return {};
}

bool XMPPVCard::setPhotoData(const QByteArray& data, const char* format)
{
    // Cleared first, so every false return leaves a null photo.
    m_photo = QImage();
    if (data.size() > maxPhotoBytes) {
        qCWarning(lcXmpp) << "ignoring a vCard photo of" << data.size() << "bytes";
        return false;
    }
    const QByteArray detected = imageFormat(data);
    if (detected.isEmpty()) {
        qCDebug(lcXmpp) << "vCard photo is no PNG, JPEG or GIF picture";
        return false;
    }
    // The named format is lowercased, so "PNG" matches data detected as "png".
    if (format && detected != QByteArray(format).toLower()) {
        qCDebug(lcXmpp) << "vCard photo is" << detected << "and not" << format;
        return false;
    }
    // QBuffer needs a non-const byte array. The copy shares its data with the argument through
    // Qt's implicit sharing and is only read.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, detected);
    // Keeps the reader on the detected format instead of letting it probe other image plugins.
    reader.setAutoDetectImageFormat(false);
    // The header's size, read before anything is decoded.
    const QSize size = reader.size();
    // An invalid size, from a header the reader cannot size, is refused as well.
    if (!size.isValid() || size.width() > maxPhotoSide || size.height() > maxPhotoSide) {
        qCWarning(lcXmpp) << "ignoring a vCard photo of size" << size;
        return false;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        qCDebug(lcXmpp) << "vCard photo does not decode:" << reader.errorString();
        return false;
    }
    m_photo = image;
    return true;
}
