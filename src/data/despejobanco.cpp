/*
 * Writes a whole database out as text for comparing captures. The table list comes from
 * RDB$RELATIONS (user tables only, no views), sorted by name. Each table is read with SELECT *,
 * every value is turned into exact text by exato, rows are joined with "|" and sorted, and each
 * table gets a header line giving its row count and column names.
 */
#include "data/despejobanco.h"

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTime>
#include <QVariant>

namespace
{

QString exato(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("<null>");
    switch (v.typeId()) {
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    default:
        return v.toString();
    }
}

} // namespace

QString DespejoBanco(const QSqlDatabase &db, QString *erro)
{
    QStringList tabelas;
    {
        QSqlQuery t(db);
        t.setForwardOnly(true);
        // RDB$VIEW_BLR IS NULL keeps views out, so only stored rows are dumped.
        if (!t.exec(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                   "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"))) {
            if (erro)
                *erro = t.lastError().text();
            return {};
        }
        while (t.next())
            tabelas << t.value(0).toString().trimmed();
    }
    QString texto;
    for (const QString &tabela : tabelas) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // scaled numbers as text: a double could not tell two of them apart
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(QStringLiteral("SELECT * FROM ") + tabela)) {
            if (erro)
                *erro = tabela + QStringLiteral(": ") + q.lastError().text();
            return {};
        }
        const QSqlRecord r = q.record();
        QStringList nomes;
        for (int i = 0; i < r.count(); ++i)
            nomes << r.fieldName(i);
        QStringList linhas;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < r.count(); ++i)
                campos << exato(q.value(i));
            linhas << campos.join(u'|');
        }
        // Rows are sorted as text, so the server's row order never changes the dump.
        linhas.sort();
        // Header example: "== CLIENTES (3 linhas) CODIGO|NOME".
        texto +=
            QStringLiteral("== %1 (%2 linhas) %3\n").arg(tabela).arg(linhas.size()).arg(nomes.join(u'|'));
        for (const QString &l : linhas)
            texto += l + u'\n';
    }
    return texto;
}
