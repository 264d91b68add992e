// Writes the exact dump of a database (see DespejoBanco), to show that a change to the capture
// stores what it stored before.
//   despeja_banco BANCO.GDB [SAIDA]

#include "data/despejobanco.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <cstdio>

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
    QString erro;
    const QString texto = DespejoBanco(db, &erro);
    if (!erro.isEmpty()) {
        std::fprintf(stderr, "%s\n", erro.toUtf8().constData());
        return 1;
    }
    saida.write(texto.toUtf8());
    return 0;
}
