#include "record_fields.h"

#include <QMetaProperty>

QVariant fieldOf(const QVariant &record, const char *name)
{
    if (record.metaType() == QMetaType::fromType<QVariantMap>())
        return record.toMap().value(QString::fromLatin1(name));
    const QMetaObject *meta = record.metaType().metaObject();
    if (!meta)
        return {};
    const int index = meta->indexOfProperty(name);
    return index < 0 ? QVariant() : meta->property(index).readOnGadget(record.constData());
}
