#include "app/setupcommand.h"

#include "app/subcomando.h"
#include "shell/diretorios.h"

#include "data/criabanco.h"
#include "data/parametrossistema.h"
#include "reports/cartas.h"
#include "shell/figurasavisos.h"
#include "shell/inifile.h"
#include "shell/instalaajuda.h"
#include "shell/orbelerror.h"
#include "shell/travaescrita.h"
#include "shell/trocaarquivo.h"
#include "shell/win1252.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

int ExecutaSetup(const OpcoesSetup &opcoes, QString *mensagem)
{
    const QString home = QDir::cleanPath(QFileInfo(opcoes.home).absoluteFilePath());
    const QString banco = home + QStringLiteral("/bd/ORBEL.GDB");
    const int ano = opcoes.anoBase ? opcoes.anoBase : QDate::currentDate().year() - 1;
    // ORBEL.ini, the log and the paths the program records are Windows-1252: a folder named
    // outside it would be recorded with "?" and could not be found again
    const QString nativo = QDir::toNativeSeparators(home);
    if (!std::all_of(nativo.cbegin(), nativo.cend(), [](QChar c) { return Win1252::representable(c); })) {
        *mensagem = QStringLiteral("O caminho da pasta do ORBEL %1 tem caracteres que o ORBEL.ini não "
                                   "pode guardar (fora do Windows-1252). Escolha uma pasta cujo caminho "
                                   "use apenas letras do português, números e sinais comuns.")
                        .arg(nativo);
        return 1;
    }
    if (QFileInfo::exists(banco) && !opcoes.forcar) {
        *mensagem = QStringLiteral("Já existe um banco de dados em %1; ele não foi substituído. "
                                   "Use --force para criar um banco novo no lugar dele.")
                        .arg(banco);
        return 1;
    }
    // what this run creates, so that a failure takes it away again (a half-made home would be taken
    // for an installed one)
    QStringList criados;
    for (const QString &p : {QString(), QStringLiteral("/bd"), QStringLiteral("/temp"),
                             QStringLiteral("/bin"), QStringLiteral("/Backup"), QStringLiteral("/ORBEL.ini"),
                             QStringLiteral("/ORBEL.HLP"), QStringLiteral("/Cartas.txt")})
        if (!QFileInfo::exists(home + p))
            criados << home + p;
    std::optional<TravaEscrita> trava;
    try {
        if (!QDir().mkpath(home))
            throw OrbelError(QStringLiteral("Não foi possível criar a pasta ") + home);
        // replacing the database while another operation works on it would lose that work
        trava.emplace(QStringLiteral("A criação do banco de dados"), home);
        for (const char *pasta : {"bd", "temp", "bin", "Backup"})
            if (!QDir().mkpath(home + u'/' + QLatin1String(pasta)))
                throw OrbelError(QStringLiteral("Não foi possível criar a pasta ") + home + u'/' +
                                 QLatin1String(pasta));

        const QString ini = home + QStringLiteral("/ORBEL.ini");
        CriaOrbelIni(ini, ConfiguracaoDoBanco(banco, home));

        GravaFigurasAvisos(home + QStringLiteral("/bin"));
        GravaAvisosExemplo(home + QStringLiteral("/bin"));
        InstalaAjuda(home + QStringLiteral("/ORBEL.HLP"));
        InstalaModeloCartas(home + QStringLiteral("/Cartas.txt")); // an edited one is kept

        // made beside and swapped in whole: a failure keeps the database that was there
        const QString novo = home + QStringLiteral("/bd/") + kBancoNovo;
        QFile::remove(novo);
        CriaBancoOrbel(novo, ano);
        try {
            TrocaArquivo(novo, banco);
        } catch (...) {
            QFile::remove(novo);
            throw;
        }
    } catch (const std::exception &e) {
        *mensagem = mensagemDe(e);
        if (!trava)
            return 1; // refused: another operation holds the folder, nothing was made
        trava.reset();
        for (auto it = criados.crbegin(); it != criados.crend(); ++it) {
            if (QFileInfo(*it).isDir())
                QDir(*it).removeRecursively();
            else
                QFile::remove(*it);
        }
        return 1;
    }
    *mensagem = QStringLiteral("Pasta do ORBEL criada em %1 (ano base %2).").arg(home).arg(ano);
    return 0;
}

Subcomando SubcomandoSetup()
{
    Subcomando s;
    s.nome = QStringLiteral("setup");
    s.resumo = QStringLiteral("cria a pasta do programa e o banco de dados");
    s.descricao = QStringLiteral(
        "Cria a pasta do programa (ORBEL.ini, bd/, bin/, temp/, Backup/ e a ajuda) e um banco\n"
        "de dados novo. Um banco existente só é substituído com --force.");
    s.opcoes = {{QStringLiteral("base-year"),
                 QStringLiteral("ano base do banco novo, de 2005 ao ano passado (padrão: o ano passado)"),
                 QStringLiteral("AAAA")},
                {QStringLiteral("force"), QStringLiteral("substitui o banco de dados que já existir")}};
    s.executa = [](const QCommandLineParser &p) {
        OpcoesSetup op;
        op.home = DiretorioSistema();
        op.forcar = p.isSet(QStringLiteral("force"));
        if (p.isSet(QStringLiteral("base-year"))) {
            const QString texto = p.value(QStringLiteral("base-year"));
            // the years the Parameters window offers, so the base year can be seen and kept there
            const QStringList anos = ParametrosSistema::AnosDisponiveis(QDate::currentDate());
            if (!anos.contains(texto))
                throw ErroDeUso(QStringLiteral("Ano base inválido: %1. O ano base deve estar entre %2 e %3.")
                                    .arg(texto, anos.first(), anos.last()));
            op.anoBase = texto.toInt();
        }
        QString mensagem;
        const int status = ExecutaSetup(op, &mensagem);
        EscreveLinha(status == 0 ? stdout : stderr, mensagem);
        return status;
    };
    return s;
}
