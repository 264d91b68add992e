/*
 * TConfigApp keeps the application's control log: it holds the log file's name, counts the lines
 * already in it, and appends one line per GravaLog call. Each entry goes first to an external
 * viewer over a local socket, then to the file, encoded as Windows-1252 and ended with CR LF. When
 * the count passes MaxNumLinhas, limitaLinhas rewrites the file with only its newest lines. A
 * blank name or a file that cannot be opened turns GeraLog off, so later calls do nothing. A
 * failed append leaves the file as it was and raises OrbelError.
 */
#include "shell/configapp.h"

#include "shell/diretorios.h"
#include "shell/formatacao.h"
#include "shell/gravacaosegura.h"
#include "shell/orbelerror.h"
#include "shell/userinterface.h"
#include "shell/win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSaveFile>

namespace
{
const QString kSemNome =
    QStringLiteral("Não foi informado o nome do arquivo de Log de controle da aplicação!");
}

TConfigApp::TConfigApp(UserInterface *ui) : m_ui(ui)
{
    // Declared order: the log name is assigned while MaxNumLinhas is still 0.
    setNomeArqLog(QStringLiteral("LogORBEL.txt"));
    MaxNumLinhas = 3000;
}

QString TConfigApp::TituloSistema() const
{
    return QStringLiteral("ORBEL - Orbelia - Versão ") + VersaoSistema();
}

QString TConfigApp::caminhoLog() const
{
    return DiretorioSistema() + m_nomeArqLog.trimmed();
}

void TConfigApp::setNomeArqLog(const QString &nome)
{
    m_nomeArqLog = nome;
    // The count restarts with every new name, so it reflects only the lines of the file now named.
    m_contador = 0;
    // Lines are counted only when logging is on and a limit is set, because the count serves only
    // to decide when to trim.
    if (!GeraLog || MaxNumLinhas == 0)
        return;
    if (nome.trimmed().isEmpty()) {
        if (m_ui)
            m_ui->mensagem(QString(), kSemNome, UserInterface::Icone::Nenhum, UserInterface::Ok);
        GeraLog = false;
        return;
    }
    QFile f(caminhoLog());
    // A file that does not exist yet leaves the count at 0.
    if (f.open(QIODevice::ReadOnly)) {
        while (!f.atEnd()) {
            f.readLine();
            ++m_contador;
        }
    }
}

void TConfigApp::enviaVisualizador(const QString &linha)
{
    // The viewer listens on a local socket; when nobody listens the connection fails at once.
    QLocalSocket s;
    s.connectToServer(nomeVisualizador());
    if (!s.waitForConnected(200))
        return;
    QByteArray msg;
    // The message is two 32-bit little-endian words, dwData = 1 and cbData, followed by the text.
    // For example, a 10-byte text plus its zero gives cbData 11 and a 19-byte message.
    const QByteArray texto = Win1252::encode(SiglaSistema + QStringLiteral(" - ") + linha) + '\0';
    auto poe32 = [&msg](quint32 v) {
        for (int i = 0; i < 4; ++i)
            msg.append(char((v >> (8 * i)) & 0xFF));
    };
    poe32(1);                                  // dwData
    poe32(static_cast<quint32>(texto.size())); // cbData, the terminating zero included
    msg.append(texto);
    s.write(msg);
    s.waitForBytesWritten(1000); // synchronous, as the viewer message always was
    s.disconnectFromServer();
}

void TConfigApp::GravaLog(const QString &linha)
{
    if (!GeraLog)
        return;
    // The viewer receives the line before the name and the file are checked, so it still sees
    // entries the file fails to keep.
    enviaVisualizador(linha);
    if (m_nomeArqLog.trimmed().isEmpty()) {
        if (m_ui)
            m_ui->mensagem(QString(), kSemNome, UserInterface::Icone::Nenhum, UserInterface::Ok);
        GeraLog = false;
        return;
    }
    const QString caminho = caminhoLog();
    // This is noted before opening, because opening for append creates the file; a file this call
    // created and left empty can then be removed.
    const bool existia = QFile::exists(caminho);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        GeraLog = false;
        return;
    }
    // one entry a line, whatever the text carries from the files it speaks of
    const QByteArray bytes = Win1252::encode(Formatacao::semControles(linha, false)) + "\r\n";
    // with the disk full the log keeps its lines as they were: no part of an entry, no empty file
    if (!AcrescentaInteiro(f, bytes.constData(), bytes.size())) {
        const QString erro = f.errorString();
        f.close();
        if (!existia && QFileInfo(caminho).size() == 0)
            QFile::remove(caminho);
        throw OrbelError(QStringLiteral("Erro ao gravar o arquivo de log ") + caminho + QStringLiteral(": ") +
                         erro);
    }
    ++m_contador;
    f.close();
    // With MaxNumLinhas 3000, the 3001st entry calls limitaLinhas. That method counts the lines
    // actually in the file, so the counter only decides when to look.
    if (MaxNumLinhas != 0 && m_contador > MaxNumLinhas)
        limitaLinhas(caminho);
}

void TConfigApp::limitaLinhas(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QList<QByteArray> linhas;
    while (!f.atEnd())
        linhas.append(f.readLine());
    f.close();
    // For example, 3001 lines against a limit of 3000 gives excesso 1, so only the oldest line is
    // dropped.
    const qsizetype excesso = linhas.size() - MaxNumLinhas;
    if (excesso <= 0)
        return;
    // QSaveFile writes to a temporary file, and ConcluiGravacao puts it in place only if every
    // byte was written. A failure therefore leaves the old log untouched.
    QSaveFile out(caminho);
    if (!out.open(QIODevice::WriteOnly))
        throw OrbelError(QStringLiteral("Erro ao gravar o arquivo de log ") + caminho);
    for (qsizetype i = excesso; i < linhas.size(); ++i) {
        QByteArray l = linhas[i];
        // A last line without a line end gets CR LF, so the kept lines stay one entry to a line.
        if (!l.endsWith('\n'))
            l += "\r\n";
        out.write(l);
    }
    if (!ConcluiGravacao(out))
        throw OrbelError(QStringLiteral("Erro ao gravar o arquivo de log ") + caminho);
}
