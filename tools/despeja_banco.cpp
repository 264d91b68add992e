// Writes every row of every table of a database, tables by name and rows sorted, with each value
// written exactly (doubles to 17 digits, scaled numbers as the server stores them, times to the
// millisecond): two dumps are equal exactly when the stored values are. Used to show that a change
// to the capture stores what it stored before.
//   despeja_banco BANCO.GDB [SAIDA]

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTime>
#include <cstdio>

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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 2 || a.size() > 3) {
        std::fprintf(stderr, "uso: despeja_banco BANCO.GDB [SAIDA]\n");
        return 2;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"));
    db.setDatabaseName(a[1]);
    db.setUserName(QStringLiteral("SYSDBA"));
    db.setPassword(QStringLiteral("plumwater"));
    if (!db.open()) {
        std::fprintf(stderr, "%s\n", db.lastError().text().toUtf8().constData());
        return 1;
    }
    QFile saida;
    if (a.size() == 3) {
        saida.setFileName(a[2]);
        if (!saida.open(QIODevice::WriteOnly))
            return 1;
    } else if (!saida.open(stdout, QIODevice::WriteOnly)) {
        return 1;
    }
    QStringList tabelas;
    QSqlQuery t(db);
    t.exec(
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) "
                       "= 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    while (t.next())
        tabelas << t.value(0).toString().trimmed();
    for (const QString &tabela : tabelas) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // scaled numbers as text: a double could not tell two of them apart
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.exec(QStringLiteral("SELECT * FROM ") + tabela)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(tabela), q.lastError().text().toUtf8().constData());
            return 1;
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
        linhas.sort();
        saida.write(QStringLiteral("== %1 (%2 linhas) %3\n")
                        .arg(tabela)
                        .arg(linhas.size())
                        .arg(nomes.join(u'|'))
                        .toUtf8());
        for (const QString &l : linhas)
            saida.write(l.toUtf8() + '\n');
    }
    return 0;
}
