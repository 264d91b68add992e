/*
 * Reads the command line in two passes and dispatches it. ExecutaOrbel decodes argv and drops Qt's
 * own GUI options. LeLinhaDeComando then reads only --home and --help up to the first positional
 * word. ExecutaOrbel handles `help`, opens the windows when no subcommand is named, and otherwise
 * passes the remaining words to executa. executa parses them against the chosen Subcomando's
 * options, checks the positional count, creates the Qt application that subcommand asks for, sets
 * the program folder and runs it. Usage errors give exit status 2 with a pointer to the matching
 * --help, whose text is built here from the same option lists.
 */
#include "app/linhadecomando.h"

#include "app/aplicacaoorbel.h"
#include "app/janelas.h"
#include "app/subcomando.h"
#include "data/fbconexao.h"
#include "shell/diretorios.h"
#include "shell/plataforma.h"
#include "shell/textodomotor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegularExpression>
#include <cstdio>
#include <memory>

namespace
{

// Built on each call, so both parse passes and both help texts share one definition of --home.
QCommandLineOption opcaoHome()
{
    return QCommandLineOption(
        QStringLiteral("home"),
        QStringLiteral("pasta do programa (senão ORBEL_HOME, senão a pasta do executável)"),
        QStringLiteral("PASTA"));
}

QCommandLineOption opcaoAjuda()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("mostra esta ajuda"));
}

// Printed at the end of both help texts. The 2 it names is what erroDeUso returns.
const QString kSaida =
    QStringLiteral("Saída: 0 concluído; 1 recusado, interrompido ou com erro; 2 erro de uso.");

// Single-letter names get one dash and longer ones two, followed by the value name. {h, help}
// gives `-h, --help` and home gives `--home PASTA`.
QString nomesDaOpcao(const QCommandLineOption &o)
{
    QStringList nomes;
    for (const QString &n : o.names())
        nomes << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    QString t = nomes.join(QStringLiteral(", "));
    if (!o.valueName().isEmpty())
        t += u' ' + o.valueName();
    return t;
}

// Two columns, the second aligned.
QString colunas(const QList<QPair<QString, QString>> &linhas)
{
    // largura is the widest first column, and every entry is padded to it plus two. With `backup`
    // and `capture` the descriptions start 9 characters after the two-space indent.
    qsizetype largura = 0;
    for (const auto &l : linhas)
        largura = std::max(largura, l.first.size());
    QString t;
    for (const auto &l : linhas)
        t += QStringLiteral("  ") + l.first.leftJustified(largura + 2) + l.second + u'\n';
    return t;
}

// Qt's own GUI options (-platform xcb, -style ...) are QApplication's; the parser must not see them.
QStringList semOpcoesDoQt(const QStringList &argumentos)
{
    // These options take a value, either as the next word or joined with =. `-style fusion` drops
    // two words and `-style=fusion` drops one.
    static const QStringList comValor{"-platform",        "-platformpluginpath",
                                      "-platformtheme",   "-plugin",
                                      "-qwindowgeometry", "-qwindowicon",
                                      "-qwindowtitle",    "-style",
                                      "-stylesheet",      "-session",
                                      "-display",         "-geometry"};
    static const QStringList semValor{"-reverse", "-widgetcount"};
    QStringList r;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString &a = argumentos[i];
        // Element 0 is the program path and is always kept. Only single-dash words are candidates,
        // so `--style` still reaches the parser and is reported as unknown.
        if (i > 0 && !a.startsWith(QLatin1String("--")) && a.startsWith(u'-')) {
            const QString nome = a.section(u'=', 0, 0);
            if (comValor.contains(nome)) {
                if (!a.contains(u'='))
                    ++i;
                continue;
            }
            if (semValor.contains(a))
                continue;
        }
        // The first word that is not an option ends the stripping, and everything from it on is
        // kept untouched. Option-like words among a subcommand's own options are therefore never
        // removed.
        if (i > 0 && !a.startsWith(u'-'))
            return r + argumentos.mid(i); // the subcommand: the rest is its own
        r << a;
    }
    return r;
}

// QCommandLineParser speaks English, and runs before any translation could be loaded.
QString erroDoAnalisador(const QCommandLineParser &p)
{
    const QString t = p.errorText();
    // Each known English message is matched and rewritten in Portuguese. For `Unknown option 'x'.`
    // the captured `x` gets a dash, giving `Opção desconhecida: -x`. Any other message becomes the
    // generic text below.
    static const QList<QPair<QRegularExpression, QString>> formas = {
        {QRegularExpression(QStringLiteral("^Unknown options?:? '?(.*?)'?\\.?$")),
         QStringLiteral("Opção desconhecida: %1")},
        {QRegularExpression(QStringLiteral("^Missing value after '(.*)'\\.?$")),
         QStringLiteral("Falta o valor depois de %1")},
        {QRegularExpression(QStringLiteral("^Unexpected value after '(.*)'\\.?$")),
         QStringLiteral("A opção %1 não leva valor")},
    };
    for (const auto &[forma, frase] : formas) {
        const QRegularExpressionMatch m = forma.match(t);
        if (m.hasMatch()) {
            QString nome = m.captured(1);
            if (!nome.startsWith(u'-'))
                nome.prepend(nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"));
            return frase.arg(nome);
        }
    }
    return QStringLiteral("Linha de comando inválida");
}

// Names are compared exactly, so `Backup` is not found.
const Subcomando *procura(const QString &nome)
{
    for (const Subcomando &s : Subcomandos())
        if (s.nome == nome)
            return &s;
    return nullptr;
}

int erroDeUso(const QString &texto, const QString &ajuda)
{
    EscreveLinha(stderr, texto);
    EscreveLinha(stderr, QStringLiteral("Veja: ") + ajuda);
    return 2;
}

// The subcommand's own parse and run, inside the application it needs.
int executa(const Subcomando &s, const LinhaDeComando &lc, int &argc, char **argv)
{
    const QString ajuda = QStringLiteral("orbel %1 --help").arg(s.nome);
    QCommandLineParser p;
    // ParseAsLongOptions makes `-yes` mean --yes, as in the first pass.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    p.addOptions(s.opcoes);
    p.addOption(opcaoHome());
    p.addOption(opcaoAjuda());
    // QCommandLineParser::parse skips the first element, so a program name is put in front of the
    // words that followed the subcommand.
    if (!p.parse(QStringList{QStringLiteral("orbel")} + lc.opcoes))
        return erroDeUso(erroDoAnalisador(p), ajuda);
    // --help is honoured before the positional checks, so `orbel capture --help` works without the
    // required file.
    if (p.isSet(QStringLiteral("help"))) {
        std::fputs(AjudaDoSubcomando(s).toUtf8().constData(), stdout);
        return 0;
    }
    const QStringList posicionais = p.positionalArguments();
    // Surplus positionals are refused, naming the first extra one. A missing one is refused only
    // when its argument has a missing-text, which is what makes it required.
    if (posicionais.size() > s.argumentos.size())
        return erroDeUso(QStringLiteral("Argumento a mais: ") + posicionais[s.argumentos.size()], ajuda);
    for (qsizetype i = posicionais.size(); i < s.argumentos.size(); ++i)
        if (!s.argumentos[i].faltando.isEmpty())
            return erroDeUso(s.argumentos[i].faltando, ajuda);

    std::unique_ptr<QCoreApplication> app;
    // The application is created only after parsing, so help and usage errors create none. It
    // exists before s.executa runs.
    if (s.aplicacao != Subcomando::Aplicacao::Nucleo) {
        // pictures are drawn offscreen: no display needed
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (s.aplicacao == Subcomando::Aplicacao::Widgets)
            app = std::make_unique<QApplication>(argc, argv);
        else
            app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // A --home given after the subcommand overrides the one from the first pass or from
    // ORBEL_HOME.
    const QString home = p.isSet(QStringLiteral("home")) ? p.value(QStringLiteral("home")) : lc.home;
    if (!home.isEmpty())
        DefineDiretorioSistema(home);
    // Only ErroDeUso is turned into exit status 2 here; any other exception from the parse step
    // propagates out of executa.
    try {
        return s.executa(p);
    } catch (const ErroDeUso &e) {
        return erroDeUso(e.texto(), ajuda);
    }
}

} // namespace

QCommandLineOption OpcaoMunicipio()
{
    return {QStringLiteral("municipality"), QStringLiteral("código do município"), QStringLiteral("CODIGO")};
}

QCommandLineOption OpcaoIndice(const QString &descricao)
{
    // The P default means value yields a letter even when --index is absent. An empty description
    // selects the standard help text.
    return {QStringLiteral("index"),
            descricao.isEmpty() ? QStringLiteral("índice provisório (P, o padrão) ou definitivo (D)")
                                : descricao,
            QStringLiteral("P|D"), QStringLiteral("P")};
}

QString MunicipioPedido(const QCommandLineParser &p)
{
    const QString municipio = p.value(QStringLiteral("municipality")).trimmed();
    if (municipio.isEmpty())
        throw ErroDeUso(QStringLiteral("Informe o município com --municipality CODIGO."));
    return municipio;
}

QChar IndicePedido(const QCommandLineParser &p)
{
    // Trimmed and upper-cased, so `d` or ` D ` give D. Anything else, including `PD`, is a usage
    // error, so indice has exactly one character at the return.
    const QString indice = p.value(QStringLiteral("index")).trimmed().toUpper();
    if (indice != QLatin1String("P") && indice != QLatin1String("D"))
        throw ErroDeUso(QStringLiteral("Índice inválido: %1 (P ou D)").arg(p.value(QStringLiteral("index"))));
    return indice.at(0);
}

void EscreveLinha(FILE *f, const QString &texto)
{
    // what reaches the error stream is read by a clerk: no engine English
    const QString linha = f == stderr ? TextoDoMotor::paraOUsuario(texto) : texto;
    // Each line is flushed at once, so output on stdout and stderr appears in the order it was
    // written when both go to one terminal or file.
    std::fputs(linha.toUtf8().constData(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

QString AjudaDoPrograma()
{
    QString t =
        QStringLiteral("ORBEL — valor adicionado fiscal dos contribuintes do município\n\n"
                       "Uso: orbel [--home PASTA]                           abre o ORBEL\n"
                       "     orbel [--home PASTA] SUBCOMANDO [opções]      trabalha sem abrir janelas\n\n"
                       "Subcomandos:\n");
    QList<QPair<QString, QString>> linhas;
    for (const Subcomando &s : Subcomandos())
        linhas.append({s.nome, s.resumo});
    t += colunas(linhas);
    t += QStringLiteral("\nOpções:\n");
    t += colunas({{nomesDaOpcao(opcaoHome()), opcaoHome().description()},
                  {nomesDaOpcao(opcaoAjuda()), opcaoAjuda().description()}});
    t += QStringLiteral("\nAs opções de cada subcomando: orbel SUBCOMANDO --help\n") + kSaida + u'\n';
    return t;
}

QString AjudaDoSubcomando(const Subcomando &s)
{
    QString uso = QStringLiteral("Uso: orbel [--home PASTA] ") + s.nome;
    for (const QCommandLineOption &o : s.opcoes)
        uso += QStringLiteral(" [") + nomesDaOpcao(o) + u']';
    for (const auto &a : s.argumentos)
        uso += u' ' + (a.faltando.isEmpty() ? u'[' + a.nome + u']' : a.nome);
    QString t = uso + QStringLiteral("\n\n") + s.descricao + u'\n';
    if (!s.argumentos.isEmpty()) {
        QList<QPair<QString, QString>> linhas;
        for (const auto &a : s.argumentos)
            linhas.append({a.nome, a.descricao});
        t += QStringLiteral("\nArgumentos:\n") + colunas(linhas);
    }
    QList<QPair<QString, QString>> linhas;
    // The subcommand's own options come first, then --home and --help, which executa also accepts.
    for (const QCommandLineOption &o : s.opcoes + QList{opcaoHome(), opcaoAjuda()})
        linhas.append({nomesDaOpcao(o), o.description()});
    t += QStringLiteral("\nOpções:\n") + colunas(linhas);
    return t + u'\n' + kSaida + u'\n';
}

LinhaDeComando LeLinhaDeComando(const QStringList &argumentos)
{
    LinhaDeComando lc;
    // ORBEL_HOME is the starting value, and a --home before the subcommand replaces it.
    lc.home = qEnvironmentVariable("ORBEL_HOME");
    QCommandLineParser p;
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // what follows the subcommand is the subcommand's to read
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    p.addOption(opcaoHome());
    p.addOption(opcaoAjuda());
    if (!p.parse(semOpcoesDoQt(argumentos))) {
        lc.erro = erroDoAnalisador(p);
        return lc;
    }
    if (p.isSet(QStringLiteral("home")))
        lc.home = p.value(QStringLiteral("home"));
    lc.ajuda = p.isSet(QStringLiteral("help"));
    // The first positional word is the subcommand. The rest, options included, is kept for
    // executa's own parse.
    QStringList resto = p.positionalArguments();
    if (!resto.isEmpty())
        lc.subcomando = resto.takeFirst();
    lc.opcoes = resto;
    return lc;
}

int ExecutaOrbel(int argc, char **argv)
{
    InstalaRegistroDoQt();
    // Set before either path is taken, so it applies to the windows and to every subcommand.
    DefineAposConectar(&Plataforma::EncerraNosSinaisDeTermino);
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    LinhaDeComando lc = LeLinhaDeComando(argumentos);
    if (!lc.erro.isEmpty())
        return erroDeUso(lc.erro, QStringLiteral("orbel --help"));
    // `orbel help` alone shows the program help. `orbel help capture` is rewritten as `orbel
    // capture --help`, and any words after the name are dropped.
    if (lc.subcomando == QLatin1String("help")) { // `orbel help [SUBCOMANDO]`
        lc.ajuda = lc.opcoes.isEmpty();
        if (!lc.ajuda) {
            lc.subcomando = lc.opcoes.takeFirst();
            lc.opcoes = {QStringLiteral("--help")};
        }
    }
    if (lc.ajuda) {
        std::fputs(AjudaDoPrograma().toUtf8().constData(), stdout);
        return 0;
    }
    if (lc.subcomando.isEmpty()) {
#ifndef Q_OS_WIN
        // Outside Windows, with no display variable and no chosen Qt platform the windows cannot
        // open. The program says so and exits 1 before creating any application.
        if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            EscreveLinha(stderr, QStringLiteral("O ORBEL precisa de uma tela gráfica para abrir as janelas. "
                                                "Abra-o numa sessão gráfica, ou use um subcomando (orbel "
                                                "--help) para trabalhar sem janelas."));
            return 1;
        }
#endif
        // For the windows the program folder is set before the application object exists; for a
        // subcommand, executa sets it after creating the application.
        if (!lc.home.isEmpty())
            DefineDiretorioSistema(lc.home);
        AplicacaoOrbel app(argc, argv);
        return ExecutaInterfaceGrafica(app);
    }
    // An unknown name is a usage error that points at the program help, not at a subcommand's.
    const Subcomando *s = procura(lc.subcomando);
    if (!s)
        return erroDeUso(QStringLiteral("Subcomando desconhecido: ") + lc.subcomando,
                         QStringLiteral("orbel --help"));
    return executa(*s, lc, argc, argv);
}
