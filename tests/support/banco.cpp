#include "support/banco.h"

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
    if (!db.open())
        ADD_FAILURE() << db.lastError().text().toStdString();
}

BancoDeTeste::~BancoDeTeste()
{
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
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const auto &v : valores)
        q.addBindValue(v);
    if (!q.exec()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

int BancoDeTeste::conta(const QString &tabela, const QString &onde)
{
    return valor("SELECT COUNT(*) FROM " + tabela + (onde.isEmpty() ? QString() : " WHERE " + onde)).toInt();
}

QString DespejaBanco(const QString &caminho)
{
    BancoDeTeste b(caminho);
    const QSqlDatabase db = QSqlDatabase::database(b.nomeConexao(), false);
    QStringList tabelas;
    {
        QSqlQuery q(db);
        q.exec("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
               "AND RDB$VIEW_BLR IS NULL ORDER BY 1");
        while (q.next())
            tabelas << q.value(0).toString();
    }
    QString texto;
    for (const QString &t : tabelas) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec("SELECT * FROM " + t)) {
            ADD_FAILURE() << t.toStdString() << ": " << q.lastError().text().toStdString();
            continue;
        }
        QStringList linhas;
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.record().count(); ++i)
                campos << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            linhas << campos.join(u'|');
        }
        linhas.sort();
        texto += "== " + t + " (" + QString::number(linhas.size()) + ")\n" + linhas.join(u'\n') + u'\n';
    }
    return texto;
}
