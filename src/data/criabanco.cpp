/*
 * Builds a new database file for the installer and describes the tables it must hold.
 * CriaBancoOrbel creates the file, runs every statement of the schema and then the seed script
 * carried as resources, and writes the base year into PARAMETROS. EstruturaNecessaria reads the
 * same schema back to list each table's columns. Both split scripts with DivideScriptSql and read
 * resources through leRecurso, which throws OrbelError when a resource is missing.
 */
#include "data/criabanco.h"

#include "data/fbconexao.h"
#include "data/tdmprincipal.h"
#include "shell/orbelerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace
{
QString leRecurso(const QString &nome)
{
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        throw OrbelError(QStringLiteral("Script de instalação ausente: ") + nome);
    return QString::fromUtf8(f.readAll());
}
} // namespace

void CriaBancoOrbel(const QString &caminho, int anoBase)
{
    // The folder is created first because creating the database does not create the folders
    // leading to the file.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    FbConexao fb;
    const QString usuario = QString::fromLatin1(TdmPrincipal::Usuario).toUpper();
    fb.criaBanco(caminho, usuario, QString::fromLatin1(TdmPrincipal::Senha));
    // Schema before seed: the seed's rows need the tables the schema creates.
    try {
        for (const QString &script : {QStringLiteral(":/db/schema.sql"), QStringLiteral(":/db/seed.sql")})
            for (const QString &comando : DivideScriptSql(leRecurso(script)))
                fb.executa(comando);
        fb.executa(
            QStringLiteral("UPDATE PARAMETROS SET VALOR = '%1' WHERE CAMPO = 'ANOEXERCICIO'").arg(anoBase));
    } catch (...) {
        // a half-built database must not be mistaken for an installed one
        fb.desconecta();
        QFile::remove(caminho);
        throw;
    }
}

QMap<QString, QStringList> EstruturaNecessaria()
{
    QMap<QString, QStringList> tabelas;
    // Captures the table name and everything between the first "(" and the last ")", across lines
    // thanks to DotMatchesEverythingOption.
    static const QRegularExpression criaTabela(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(\w+)\s*\((.*)\)\s*$)"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression coluna(QStringLiteral(R"(^\s*(\w+)\s)"));
    static const QStringList restricoes{QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
                                        QStringLiteral("FOREIGN"), QStringLiteral("UNIQUE"),
                                        QStringLiteral("CHECK")};
    for (const QString &comando : DivideScriptSql(leRecurso(QStringLiteral(":/db/schema.sql")))) {
        const QRegularExpressionMatch m = criaTabela.match(comando);
        if (!m.hasMatch())
            continue;
        QStringList colunas;
        // one column or constraint per line in the schema; comments are gone already
        for (const QString &linha : m.captured(2).split(u'\n')) {
            // The appended space lets a line holding only a name still match. Example: "  CODIGO
            // INTEGER NOT NULL," gives CODIGO, while "  PRIMARY KEY (CODIGO)" gives PRIMARY, which
            // restricoes then skips.
            const QRegularExpressionMatch c = coluna.match(linha + u' ');
            if (c.hasMatch() && !restricoes.contains(c.captured(1).toUpper()))
                colunas << c.captured(1).toUpper();
        }
        tabelas.insert(m.captured(1).toUpper(), colunas);
    }
    // the start-up adds it to a database made before it existed
    tabelas[QStringLiteral("HISTORICO")].removeAll(QStringLiteral("DEC_VALIDACAO"));
    return tabelas;
}
