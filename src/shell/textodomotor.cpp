/*
 * Turns English text from the database engine, Qt and the copy tool into the program's Portuguese
 * sentences, and keeps the original for support in LogORBEL.txt. A line counts as English when it
 * contains a known fragment or at least two distinct words from a fixed list. paraOUsuario keeps
 * the other lines, replaces all English lines with one explanatory sentence and logs the whole
 * original. Qt's own messages reach the same log through a message handler.
 */
#include "shell/textodomotor.h"

#include "shell/diretorios.h"
#include "shell/win1252.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace
{

// One known cause: any one fragment, matched as a substring, selects the sentence.
struct Explicacao {
    QStringList trechos; // any of them, without regard to case
    QString frase;
};

// Most specific first: a failed open names its cause after "I/O error".
const QList<Explicacao> &explicacoes()
{
    // Order decides, because explica returns the first entry with a match: "I/O error during open:
    // No such file or directory" hits the missing-file entry before it reaches the I/O entry
    // further down.
    static const QList<Explicacao> lista = {
        {{QStringLiteral("No space left on device"), QStringLiteral("disk full"),
          QStringLiteral("Disk quota exceeded"), QStringLiteral("File too large")},
         QStringLiteral("Não há espaço livre no disco. Libere espaço no disco e tente de novo.")},
        {{QStringLiteral("Press return to reopen"), QStringLiteral("next volume")},
         QStringLiteral("A ferramenta de cópia do banco (gbak) não conseguiu gravar o arquivo até o fim, "
                        "provavelmente por falta de espaço. Libere espaço no disco e tente de novo.")},
        {{QStringLiteral("Unable to complete network request"),
          QStringLiteral("Failed to establish a connection"), QStringLiteral("Connection refused"),
          QStringLiteral("Connection timed out"), QStringLiteral("No route to host")},
         QStringLiteral("Não foi possível falar com o servidor do banco de dados. Confira se o servidor "
                        "Firebird está ligado e se o endereço em [ORBEL] Database no ORBEL.ini está certo.")},
        {{QStringLiteral("user name and password are not defined"), QStringLiteral("login failed")},
         QStringLiteral("O servidor do banco de dados recusou o usuário e a senha do ORBEL. Peça ao "
                        "suporte que cadastre o usuário do programa nesse servidor.")},
        {{QStringLiteral("Database already opened"), QStringLiteral("lock time-out"),
          QStringLiteral("lock conflict"), QStringLiteral("in use"), QStringLiteral("deadlock")},
         QStringLiteral("O banco de dados está em uso por outro programa ou por outra operação do ORBEL. "
                        "Espere que termine ou feche o outro programa e tente de novo.")},
        {{QStringLiteral("No such file or directory"), QStringLiteral("The system cannot find")},
         // the system says it of any file: a PDF or CSV in a folder that is gone as well as the database
         QStringLiteral("Um arquivo ou uma pasta não foi encontrado. Confira se a pasta existe e se o "
                        "caminho está certo (o do banco de dados fica em [ORBEL] Database no ORBEL.ini).")},
        {{QStringLiteral("Permission denied"), QStringLiteral("Access is denied")},
         QStringLiteral("O sistema não deixou o ORBEL usar um arquivo ou uma pasta. Confira as "
                        "permissões da pasta e tente de novo.")},
        {{QStringLiteral("not a valid database"), QStringLiteral("unsupported on-disk structure"),
          QStringLiteral("Wrong ODS")},
         QStringLiteral("O arquivo não é um banco de dados que o ORBEL saiba abrir. Confira o arquivo "
                        "indicado ou restaure uma cópia de segurança.")},
        {{QStringLiteral("Input/output error"), QStringLiteral("I/O error")},
         QStringLiteral("O sistema não conseguiu ler ou gravar um arquivo do banco de dados. Confira o "
                        "disco e tente de novo.")},
        {{QStringLiteral("transliterate")},
         QStringLiteral("O texto tem caracteres que o banco de dados não aceita. Use só letras, números "
                        "e sinais comuns e tente de novo.")},
        {{QStringLiteral("conversion error from string"), QStringLiteral("Conversion error")},
         QStringLiteral("Um valor não pôde ser convertido: há texto onde se esperava um número ou uma "
                        "data. Confira os valores (por exemplo o ano base em Parâmetros) e tente de novo.")},
        {{QStringLiteral("string right truncation"), QStringLiteral("string truncation")},
         QStringLiteral("Um texto é maior do que o banco de dados aceita. Encurte-o e tente de novo.")},
        {{QStringLiteral("violation of PRIMARY or UNIQUE KEY"), QStringLiteral("unique key")},
         QStringLiteral("Já existe um registro com a mesma chave no banco de dados.")},
        {{QStringLiteral("Table unknown"), QStringLiteral("Column unknown")},
         QStringLiteral("O banco de dados não tem as tabelas do ORBEL. Confira o caminho em [ORBEL] "
                        "Database no ORBEL.ini.")},
        {{QStringLiteral("Driver not loaded")},
         QStringLiteral("O driver do Firebird não está instalado. Instale os pacotes do programa "
                        "(scripts/deps) e tente de novo.")},
    };
    return lista;
}

// Said when an English text matches no entry.
const QString kGeral =
    QStringLiteral("O banco de dados recusou a operação. O texto técnico do erro foi gravado em "
                   "LogORBEL.txt para o suporte.");

// Words that our Portuguese sentences never hold and the engine's texts always do.
bool palavraInglesa(const QString &p)
{
    static const QStringList palavras = {
        QStringLiteral("the"),           QStringLiteral("of"),         QStringLiteral("to"),
        QStringLiteral("not"),           QStringLiteral("is"),         QStringLiteral("on"),
        QStringLiteral("for"),           QStringLiteral("from"),       QStringLiteral("with"),
        QStringLiteral("and"),           QStringLiteral("error"),      QStringLiteral("unable"),
        QStringLiteral("failed"),        QStringLiteral("cannot"),     QStringLiteral("could"),
        QStringLiteral("unknown"),       QStringLiteral("invalid"),    QStringLiteral("operation"),
        QStringLiteral("request"),       QStringLiteral("connection"), QStringLiteral("statement"),
        QStringLiteral("query"),         QStringLiteral("while"),      QStringLiteral("during"),
        QStringLiteral("open"),          QStringLiteral("opening"),    QStringLiteral("file"),
        QStringLiteral("database"),      QStringLiteral("execute"),    QStringLiteral("dynamic"),
        QStringLiteral("sql"),           QStringLiteral("code"),       QStringLiteral("line"),
        QStringLiteral("column"),        QStringLiteral("mismatch"),   QStringLiteral("parameter"),
        QStringLiteral("exception"),     QStringLiteral("device"),     QStringLiteral("space"),
        QStringLiteral("left"),          QStringLiteral("press"),      QStringLiteral("return"),
        QStringLiteral("reopen"),        QStringLiteral("string"),     QStringLiteral("token"),
        QStringLiteral("network"),       QStringLiteral("already"),    QStringLiteral("opened"),
        QStringLiteral("transliterate"), QStringLiteral("character"),  QStringLiteral("set"),
        QStringLiteral("lock"),          QStringLiteral("access"),     QStringLiteral("denied")};
    // Only whole words are compared, in lower case; the caller splits the text on letters.
    return palavras.contains(p.toLower());
}

} // namespace

namespace TextoDoMotor
{

// Scans the entries, then their fragments, in order and stops at the first hit, so a text that
// names several causes still yields at most one sentence.
QString explica(const QString &texto)
{
    for (const Explicacao &e : explicacoes())
        for (const QString &t : e.trechos)
            if (texto.contains(t, Qt::CaseInsensitive))
                return e.frase;
    return {};
}

bool ehTextoDoMotor(const QString &linha)
{
    // words in capitals are names (a company, a municipality, a table), not the engine's sentences
    static const QRegularExpression maiusculas(QStringLiteral("\\b[A-Z]{2,}\\b"));
    // Capitals are removed first so that a name such as ORBEL, or a table name, neither matches a
    // fragment nor counts as an English word.
    const QString semNomes = QString(linha).remove(maiusculas);
    if (!explica(semNomes).isEmpty())
        return true;
    // an engine line carries at least two of those words; paths and file names are the clerk's
    // own words, whatever language they are in
    static const QRegularExpression caminhos(QStringLiteral("\\S*[/\\\\]\\S*|\\S+\\.\\w{2,4}\\b"));
    static const QRegularExpression palavras(QStringLiteral("[A-Za-z]+"));
    QStringList achadas;
    // Before counting, paths (anything with a slash or backslash) and names ending in a dot and
    // two to four word characters are dropped. Example: "Dynamic SQL Error" loses SQL and leaves
    // dynamic and error, two list words, so it is engine text; "Erro ao abrir C:/dados/x.csv"
    // leaves no list word.
    for (auto it = palavras.globalMatch(QString(semNomes).remove(caminhos)); it.hasNext();) {
        const QString p = it.next().captured().toLower();
        // A repeated word counts once, so "error error" alone is not enough.
        if (palavraInglesa(p) && !achadas.contains(p))
            achadas << p;
    }
    return achadas.size() >= 2;
}

QString paraOUsuario(const QString &mensagem)
{
    QString normal = mensagem;
    // Lines are split on LF only, so CR LF is folded first; the original's separator is restored
    // when the lines are joined.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList nossas;
    QString doMotor;
    for (const QString &linha : normal.split(u'\n')) {
        if (!ehTextoDoMotor(linha)) {
            nossas << linha;
            continue;
        }
        // Every engine line feeds one combined text, which is explained once at the end.
        doMotor += linha + u' ';
        // a sentence of ours may sit in front of the engine's text on the same line
        for (qsizetype i = linha.indexOf(QStringLiteral(": ")); i > 0;
             i = linha.indexOf(QStringLiteral(": "), i + 1)) {
            if (!ehTextoDoMotor(linha.left(i)) && ehTextoDoMotor(linha.mid(i + 2))) {
                nossas << linha.left(i) + u'.';
                break;
            }
        }
    }
    // With no engine line, the message is returned as given, CR LF included, and nothing is
    // logged.
    if (doMotor.isEmpty())
        return mensagem;
    // simplified() puts the whole original on one log line.
    GravaLogSuporte(QStringLiteral("Texto técnico do erro: ") + normal.simplified());
    // Trailing blank lines of ours would otherwise separate the text from the appended sentence.
    while (!nossas.isEmpty() && nossas.last().trimmed().isEmpty())
        nossas.removeLast();
    // The combined engine text keeps its capitals here. In the example above no fragment matches,
    // so the result is "Falha na captura." followed by the general sentence.
    const QString frase = explica(doMotor);
    nossas << (frase.isEmpty() ? kGeral : frase);
    return nossas.join(mensagem.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n")
                                                                 : QStringLiteral("\n"));
}

} // namespace TextoDoMotor

void GravaLogSuporte(const QString &linha)
{
    // support's log is a help, never a reason for the program to fail: a log that cannot be
    // written is left alone. Before the application exists the program folder is not known.
    if (!QCoreApplication::instance())
        return;
    // The log is written only to a folder that holds ORBEL.ini; otherwise the line is dropped.
    const QString pasta = DiretorioSistema();
    if (pasta.isEmpty() || !QFile::exists(pasta + QStringLiteral("ORBEL.ini")))
        return;
    QFile f(pasta + QStringLiteral("LogORBEL.txt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    const QString texto = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                          QStringLiteral(" - ") + linha;
    // Each entry is encoded to Windows-1252 and ends in CR LF; the file is closed when f leaves
    // scope.
    f.write(Win1252::encode(texto) + "\r\n");
}

namespace
{
void registraMensagemDoQt(QtMsgType tipo, const QMessageLogContext &, const QString &texto)
{
    // writing the log may itself make Qt speak
    static thread_local bool gravando = false;
    if (!gravando) {
        gravando = true;
        GravaLogSuporte(QStringLiteral("Qt: ") + texto);
        gravando = false;
    }
    // Every message type goes only to the log; a fatal one also prints a short note on stderr and
    // aborts here.
    if (tipo == QtFatalMsg) {
        std::fputs("O ORBEL não pôde continuar (por exemplo, sem uma tela gráfica para as janelas). Os "
                   "detalhes foram gravados em LogORBEL.txt, na pasta do programa.\n",
                   stderr);
        std::abort();
    }
}
} // namespace

void InstalaRegistroDoQt()
{
    // Replaces Qt's handler for the whole process. The previous handler is not kept, so Qt no
    // longer prints to the terminal.
    qInstallMessageHandler(registraMensagemDoQt);
}
