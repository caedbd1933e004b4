#pragma once

#include <QString>
#include <QStringView>

// A channel's display name without a leading country or language tag:
// "|FR| TF1" and "[UK] BBC One" (tag between bars or brackets, any case),
// "FR: TF1" and "BE-FR: RTL" (upper-case tag before a colon). A name that
// would be left empty comes back unchanged.
QString nomChaine(QStringView name);
