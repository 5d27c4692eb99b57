#pragma once

#include <QString>

// A recovery key of the form the disk-image tool makes, for lockers the tests create.
inline const QString sampleKey = QStringLiteral("ABCDE-FGHJK-LMNPQ-RSTUV-WXYZ2-34567");
