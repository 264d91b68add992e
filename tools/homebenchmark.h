#pragma once
// A fresh home for a benchmark run: the same setup a clerk's installation gets, then made current.

#include "app/setupcommand.h"
#include "data/tdmprincipal.h"
#include "shell/diretorios.h"

#include <QFile>
#include <QSqlQuery>
#include <QString>
#include <cstdio>
#include <cstdlib>

inline void preparaHomeDeBenchmark(const QString &pasta)
{
    OpcoesSetup op;
    op.home = pasta;
    op.anoBase = 2023;
    QString msg;
    if (ExecutaSetup(op, &msg) != 0) {
        std::fprintf(stderr, "%s\n", msg.toUtf8().constData());
        std::exit(1);
    }
    DefineDiretorioSistema(pasta);
}

// The same, holding a copy of the database of `origem` (a home with a captured state, never
// touched) when one is named.
inline void preparaHomeDeBenchmark(const QString &pasta, const QString &origem)
{
    preparaHomeDeBenchmark(pasta);
    if (origem.isEmpty())
        return;
    const QString banco = pasta + QStringLiteral("/bd/ORBEL.GDB");
    QFile::remove(banco);
    if (!QFile::copy(origem + QStringLiteral("/bd/ORBEL.GDB"), banco)) {
        std::fprintf(stderr, "não foi possível copiar o banco de %s\n", origem.toUtf8().constData());
        std::exit(1);
    }
}

// The size of the captured state, and the municipality measured: the one named, or the one with the
// most declarations (the largest single report).
struct EstadoBenchmark {
    qint64 ativos = 0, declaracoes = 0;
    QString municipio;
};
inline EstadoBenchmark descreveEstado(TdmPrincipal &dm, const QString &municipio)
{
    EstadoBenchmark e;
    QSqlQuery q(dm.MainConnection());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM DECLARACOES"));
    q.next();
    e.declaracoes = q.value(0).toLongLong();
    q.exec(QStringLiteral("SELECT COUNT(*) FROM ATIVOS"));
    q.next();
    e.ativos = q.value(0).toLongLong();
    e.municipio = municipio;
    if (e.municipio.isEmpty()) {
        q.exec(QStringLiteral(
            "SELECT FIRST 1 MUNIC_CODIGO FROM DECLARACOES GROUP BY MUNIC_CODIGO ORDER BY COUNT(*) DESC"));
        q.next();
        e.municipio = q.value(0).toString();
    }
    return e;
}
