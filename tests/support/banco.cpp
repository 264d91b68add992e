/*
 * Each BancoDeTeste opens its own QIBASE connection under a fresh UUID name, so several can
 * coexist with the program's connection, and SQL failures become non-fatal test failures.
 * DespejaBanco opens one such connection just for the dump and closes it on return.
 */
#include "support/banco.h"

#include "data/despejobanco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUuid>
#include <gtest/gtest.h>

BancoDeTeste::BancoDeTeste(const QString &caminho) : m_nome(QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", m_nome);
    db.setDatabaseName(caminho);
    db.setUserName("SYSDBA");
    db.setPassword("plumwater");
    // A failed open is only recorded; the object still exists, and later queries on it fail and
    // report too.
    if (!db.open())
        ADD_FAILURE() << db.lastError().text().toStdString();
}

BancoDeTeste::~BancoDeTeste()
{
    // false avoids reopening; the connection is closed before removeDatabase so no open handle
    // remains under that name.
    QSqlDatabase::database(m_nome, false).close();
    QSqlDatabase::removeDatabase(m_nome);
}

void BancoDeTeste::executa(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(QSqlDatabase::database(m_nome, false));
    q.prepare(sql);
    for (const auto &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

QVariant BancoDeTeste::valor(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(QSqlDatabase::database(m_nome, false));
    // Forward-only suffices since only the first row is read.
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const auto &v : valores)
        q.addBindValue(v);
    if (!q.exec()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    // No row gives an invalid QVariant, which conta's toInt turns into 0.
    return q.next() ? q.value(0) : QVariant();
}

int BancoDeTeste::conta(const QString &tabela, const QString &onde)
{
    // onde is pasted into the SQL as text, so it must be a complete condition with its values
    // written in.
    return valor("SELECT COUNT(*) FROM " + tabela + (onde.isEmpty() ? QString() : " WHERE " + onde)).toInt();
}

QString DespejaBanco(const QString &caminho)
{
    BancoDeTeste b(caminho);
    QString erro;
    const QString texto = DespejoBanco(QSqlDatabase::database(b.nomeConexao(), false), &erro);
    if (!erro.isEmpty())
        ADD_FAILURE() << erro.toStdString();
    return texto;
}
