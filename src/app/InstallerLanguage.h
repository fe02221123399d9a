#pragma once

#include <QString>
#include <QtGlobal>

// The language the installer recorded as a Windows locale identifier (LCID), converted to
// a locale name such as "ja_JP"; empty when the installer left no usable setting.
QString installerLanguage();

// "ll_CC" for the LCID's low 16 bits (the sort bits above are ignored); empty, with a
// warning, for an identifier we do not know.
QString localeNameFromLcid(quint32 lcid);
