/*
 * Locates the database file named by the configuration and checks it before maintenance work.
 * ArquivoBanco::de splits a configured connection into a server prefix and a file path, and
 * nestaMaquina, conexaoPara and pasta are derived from those parts. ConfirmaBancoLivre refuses a
 * file on another computer and waits briefly for another process to let the file go, probing with
 * BancoEmUso. VerificaBanco opens a connection of its own to confirm the file serves as the
 * program's database. ValidaPaginas runs gfix's read-only full validation and treats any output as
 * damage.
 */
#include "maintenance/arquivobanco.h"

#include "data/criabanco.h"
#include "maintenance/limpalixo.h"
#include "shell/diretorios.h"
#include "shell/orbelerror.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

ArquivoBanco ArquivoBanco::de(const QString &configuracao)
{
    ArquivoBanco a;
    a.configuracao = ResolveBanco(configuracao);
    a.servidor = ServidorDoBanco(a.configuracao);
    if (a.noServidor()) {
        // The server part and the one separator character after it are skipped, leaving the path
        // as the server sees it.
        a.arquivo = a.configuracao.mid(a.servidor.size() + 1);
    } else {
        a.arquivo = a.configuracao;
    }
    return a;
}

bool ArquivoBanco::nestaMaquina() const
{
    if (servidor.isEmpty())
        return true;
    // Only the host before any "/port" counts: "Localhost/3051" gives "localhost", which is this
    // machine.
    const QString host = servidor.section(u'/', 0, 0).toLower();
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") ||
           host == QSysInfo::machineHostName().toLower();
}

QString ArquivoBanco::conexaoPara(const QString &outroArquivo) const
{
    // Rebuilds the same "server:path" form that de split apart, so the other file is reached
    // through the same server.
    return servidor.isEmpty() ? outroArquivo : servidor + u':' + outroArquivo;
}

QString ArquivoBanco::pasta() const
{
    QString p = QFileInfo(arquivo).absolutePath();
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

bool BancoEmUso(const QString &arquivo)
{
#ifdef Q_OS_UNIX
    // O_CLOEXEC keeps this descriptor out of any child process started while it is open.
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false; // missing or unreadable: nothing of ours can tell
    // A non-blocking exclusive lock that fails with EWOULDBLOCK means another holder; any other
    // failure counts as not in use.
    const bool emUso = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // closing releases a lock we may have taken
    return emUso;
#else
    Q_UNUSED(arquivo);
    // On other systems no probe is made and the file always counts as free.
    return false;
#endif
}

namespace
{
// Total wait in milliseconds; at 100 ms between probes that is about thirty probes.
constexpr qint64 kEsperaLiberacaoMs = 3000;
}

void ConfirmaBancoLivre(const ArquivoBanco &banco, const QString &operacao)
{
    // A file on another computer cannot be probed or replaced from here, so it is refused before
    // any wait.
    if (!banco.nestaMaquina())
        throw OrbelError(
            QStringLiteral("O banco de dados fica no servidor %1, em outro computador.\r\n%2 só pode "
                           "ser feita no computador onde está o arquivo do banco de dados.")
                .arg(banco.servidor, operacao));
    // a server closes the file a moment after its last attachment leaves, in a thread of its own:
    // a program closed just before is given that moment rather than being reported as still open
    QElapsedTimer espera;
    espera.start();
    bool emUso = BancoEmUso(banco.arquivo);
    while (emUso && espera.elapsed() < kEsperaLiberacaoMs) {
        QThread::msleep(100);
        emUso = BancoEmUso(banco.arquivo);
    }
    if (emUso)
        throw OrbelError(
            QStringLiteral("O banco de dados %1 está aberto em outro programa (outra janela do ORBEL "
                           "ou uma ferramenta do Firebird).\r\nFeche esse programa e tente novamente.")
                .arg(QDir::toNativeSeparators(banco.arquivo)));
}

namespace
{
// What the file lacks of the tables and columns the program reads and writes; empty when nothing.
QString faltasNaEstrutura(const QSqlDatabase &db)
{
    // Each existing column is kept as "TABLE.COLUMN"; TRIM removes the padding the system table
    // keeps in its names.
    QSet<QString> existentes;
    QSqlQuery q(db);
    if (!q.exec(
            QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS")))
        return QStringLiteral("Não foi possível ler a estrutura do banco de dados.\r\n") +
               q.lastError().text();
    while (q.next())
        existentes.insert(q.value(0).toString() + u'.' + q.value(1).toString());
    q.finish();
    QStringList tabelas, colunas;
    const QMap<QString, QStringList> necessaria = EstruturaNecessaria();
    for (auto it = necessaria.cbegin(); it != necessaria.cend(); ++it) {
        QStringList faltam;
        for (const QString &c : it.value())
            if (!existentes.contains(it.key() + u'.' + c))
                faltam << it.key() + u'.' + c;
        // A table missing all of its needed columns is listed once by name as absent; otherwise
        // only its missing columns are listed.
        if (faltam.size() == it.value().size())
            tabelas << it.key();
        else
            colunas << faltam;
    }
    if (tabelas.isEmpty() && colunas.isEmpty())
        return {};
    auto lista = [](const QStringList &l) {
        // More than ten names show the first ten and a count of the rest: fourteen names give ten
        // and "e mais 4".
        return l.size() > 10
                   ? l.mid(0, 10).join(QStringLiteral(", ")) + QStringLiteral(" e mais %1").arg(l.size() - 10)
                   : l.join(QStringLiteral(", "));
    };
    QString texto = QStringLiteral("O banco de dados não tem a estrutura que o ORBEL usa.");
    if (!tabelas.isEmpty())
        texto += QStringLiteral("\r\nTabelas ausentes: ") + lista(tabelas) + u'.';
    if (!colunas.isEmpty())
        texto += QStringLiteral("\r\nColunas ausentes: ") + lista(colunas) + u'.';
    return texto;
}
} // namespace

void VerificaBanco(const QString &conexao, const QString &usuario, const QString &senha)
{
    // A unique connection name keeps this check from replacing the program's own connection or
    // that of another check.
    const QString nome = QStringLiteral("verifica-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString erro;
    {
        // The inner scope ends db and q before removeDatabase, so no handle to the named
        // connection is still alive when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setDatabaseName(conexao);
        db.setUserName(usuario);
        db.setPassword(senha);
        if (!db.open()) {
            erro = QStringLiteral("O arquivo não abre como banco de dados do Firebird.\r\n") +
                   db.lastError().text();
        } else {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT VALOR FROM PARAMETROS WHERE CAMPO = ?"));
            q.addBindValue(QStringLiteral("ANOEXERCICIO"));
            bool numero = false;
            if (!q.exec())
                erro =
                    QStringLiteral("O arquivo não é um banco de dados do ORBEL.\r\n") + q.lastError().text();
            else if (!q.next() || (q.value(0).toString().trimmed().toInt(&numero), !numero))
                erro = QStringLiteral("O banco de dados não tem o ano base (parâmetro ANOEXERCICIO).");
            q.finish();
            // The structure is compared only when the file opened and held a numeric base year.
            if (erro.isEmpty())
                erro = faltasNaEstrutura(db);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    if (!erro.isEmpty())
        throw OrbelError(erro);
}

void ValidaPaginas(const QString &conexao, const QString &usuario, const QString &senha, UserInterface *ui)
{
    // Without gfix the file cannot be validated, so the work stops before anything is run.
    const QString gfix = LocalizaFerramenta(QStringLiteral("gfix"));
    if (gfix.isEmpty())
        throw OrbelError(
            QStringLiteral("O programa gfix do Firebird, que confere o banco de dados antes de "
                           "usá-lo, não foi encontrado na pasta do programa nem no PATH.\r\n"
                           "Instale as ferramentas do Firebird (pacote firebird3.0-utils) e tente "
                           "novamente."));
    // -n: the check reads only; a damaged file is refused, never mended behind the clerk's back
    const ResultadoFerramenta r =
        ExecutaFerramenta(gfix,
                          {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-n"),
                           QStringLiteral("-user"), usuario, QStringLiteral("-password"), senha, conexao},
                          ui);
    ConfereParada(QStringLiteral("A restauração"));
    const QString saida = r.saida.trimmed();
    // gfix ends with 0 even when it counts damaged pages: its summary is the verdict
    if (r.ok() && saida.isEmpty())
        return;
    QString texto =
        QStringLiteral("O banco de dados está danificado: a validação completa do Firebird (gfix) "
                       "encontrou erros.");
    // When gfix never started, that message replaces the damage message; any output is still
    // appended, cut to 600 characters.
    if (!r.iniciou)
        texto = QStringLiteral("Não foi possível executar o gfix para conferir o banco de dados.");
    if (!saida.isEmpty())
        texto += QStringLiteral("\r\n") + saida.left(600);
    throw OrbelError(texto);
}
