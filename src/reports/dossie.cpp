/*
 * Assembles one municipality's contest dossier for one index and writes it as a single PDF.
 * MontaDossie builds the run's context, computes the VAF panel, counts the omitted and refused
 * taxpayers that had VAF the year before, then runs existing reports one after another into a
 * single SaidaPdf while recording which reports and how many pages each part added. It then lays
 * out a cover and a table of contents from in-memory one-row and many-row cursors, inserts them at
 * the front and numbers all pages as one document. GeraDossie checks the destination before any of
 * this work and writes the assembled pages to the file. The counting helper and the reports share
 * the data module's report query, which each releases after use.
 */
#include "reports/dossie.h"

#include "data/tdmprincipal.h"
#include "reports/engine/pintarelatorio.h"
#include "reports/geracaorelatorio.h"
#include "reports/layoutrelatorio.h"
#include "reports/listascontribuintes.h"
#include "reports/listasdeclaracoes.h"
#include "reports/listasvaf.h"
#include "reports/painelvaf.h"
#include "reports/saidapdf.h"
#include "reports/tabelarelatorios.h"
#include "shell/gravacaosegura.h"
#include "shell/orbelerror.h"
#include "shell/userinterface.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace
{

// As many falls as the panel shows, so that the cover's total is the list's.
constexpr int QuedasNoDossie = 20;

// The index as the index statement prints it.
const QString kMascaraIndice = QStringLiteral("0.000000;-;-");

// Taxpayers of a list that declared VAF the year before (ATIVOS.VLADICANT, the "VAF-exerc.anterior"
// of the taxpayer lists): those the municipality has most reason to chase. The list is the report's
// own statement, so that "omitted" and "refused" mean here what the lists print.
struct ComVafAnterior {
    int contribuintes = 0;
    double vafAnterior = 0;
};

// The list's own statement becomes a subquery; its distinct registrations, taken from `campoIe`,
// are joined to ATIVOS and only nonzero VLADICANT counts. A list returning IE 1 twice and IE 2,
// with VLADICANT 100 and 0, gives 1 taxpayer and 100; DISTINCT keeps the repeated IE from counting
// twice.
ComVafAnterior comVafAnterior(TdmPrincipal &dm, const TContextoRelatorio &contexto,
                              const DefinicaoRelatorio &lista, const QString &campoIe)
{
    QSqlQuery &q = dm.SQLRel();
    // Releases the shared query on every exit, thrown errors included, so the reports that run
    // next find it free.
    struct Solta {
        QSqlQuery &q;
        ~Solta() { q.finish(); }
    } solta{q};
    // The list's parameters are bound as the list itself binds them, from the same context.
    PreparaConsulta(
        q,
        QStringLiteral("SELECT COUNT(*), SUM(ATI.VLADICANT) FROM (SELECT DISTINCT LISTA.%1 AS IE FROM (%2) "
                       "LISTA) L INNER JOIN ATIVOS ATI ON ATI.IE = L.IE WHERE ATI.VLADICANT <> 0")
            .arg(campoIe, lista.consulta.sql),
        lista.consulta, contexto);
    // An aggregate without GROUP BY yields one row; SUM over no rows is null and reads as 0 in the
    // return below.
    if (!q.exec() || !q.next())
        throw OrbelError(q.lastError().text());
    return {q.value(0).toInt(), q.value(1).toDouble()};
}

// What the cover and the contents share with the statements: the page header, the index and its
// limit date under the title, the municipality of the run.
DefinicaoRelatorio folha(const QString &titulo, const QString &tituloPagina)
{
    // Index name and limit date under the title, the municipality from the context, and no busy
    // notice of its own.
    DefinicaoRelatorio d;
    d.titulo = titulo;
    d.tituloPagina = {tituloPagina};
    d.linhaCabecalho = {{QStringLiteral("Índice: "), ValorContexto::NomeIndice},
                        {QStringLiteral("Data limite : "), ValorContexto::DataLimite}};
    d.municipio = {MunicipioCabecalho::Origem::DoContexto};
    d.aviso.clear();
    return d;
}

// The cursor is taken by value so it lives until monta() returns, since the layout only holds its
// address.
PaginasRelatorio monta(const DefinicaoRelatorio &d, const TContextoRelatorio &c, CursorMemoria dados,
                       const QDateTime &momento)
{
    LayoutRelatorio layout(d, c);
    layout.setDataHoraImpressao(momento);
    layout.setCursor(&dados);
    return layout.monta();
}

// The cover's widths, mm: a label and the values after it (money of the whole municipality runs to
// billions).
constexpr double Rotulo = 60, Valor = 32, Moeda = 42;

// The cover: one row of figures, printed as lines of labels and values.
DefinicaoRelatorio definicaoCapa(const TContextoRelatorio &c)
{
    using P = PecaLinha;
    // The cover: one detail band of labels and values read from the one row dadosCapa builds.
    DefinicaoRelatorio d =
        folha(QStringLiteral("Dossiê de contestação - ") + c.NomeMunicipio,
              QStringLiteral("Dossiê de contestação do índice ") + c.NomeIndice().toLower());
    // The cover has no columns, so no column titles go in the page header.
    d.titulosNoCabecalho = false;
    const auto titulo = [](const QString &texto) { return LinhaPecas{P::rotulo(texto, 190).negrito()}; };
    // Money fields get the 42-wide slot, every other mask the 32-wide one.
    const auto valor = [](const char *campo, const QString &mascara) {
        return P::campo(QString::fromLatin1(campo), mascara == kMoeda ? Moeda : Valor)
            .direita()
            .comMascara(mascara);
    };
    // A 60-wide label and then one value per field, all with the same mask, kInteiro unless given.
    const auto linha = [&](const QString &rotulo, std::initializer_list<const char *> campos,
                           const QString &mascara = kInteiro) {
        LinhaPecas l{P::rotulo(rotulo, Rotulo)};
        for (const char *campo : campos)
            l << valor(campo, mascara);
        return l;
    };
    // A blank 60-wide cell, then bold right-aligned titles of the values' width, so each title
    // ends where its values end.
    const auto colunas = [](std::initializer_list<const char *> titulos, double largura = Valor) {
        LinhaPecas l{P::rotulo(QString(), Rotulo)};
        for (const char *t : titulos)
            l << P::rotulo(QString::fromUtf8(t), largura).direita().negrito();
        return l;
    };
    // Every field named here must be one dadosCapa supplies. On the index line the 10-wide blank
    // (42 − 32) puts the 32-wide index's right edge at 60 + 10 + 32 = 102, the same as a money
    // value at 60 + 42.
    d.detalhe.linhas = {
        titulo(QStringLiteral("Composição do VAF")),
        colunas({"Valor"}, Moeda),
        linha(QStringLiteral("VAF A - próprio"), {"VAF_A_PROPRIO"}, kMoeda),
        linha(QStringLiteral("VAF A - crédito externo"), {"VAF_A_CREDITO_EXTERNO"}, kMoeda),
        linha(QStringLiteral("VAF B - crédito interno"), {"VAF_B_CREDITO"}, kMoeda),
        linha(QStringLiteral("VAF B - crédito próprio"), {"VAF_B_CREDITO_PROPRIO"}, kMoeda),
        linha(QStringLiteral("VAF B - débito"), {"VAF_B_DEBITO"}, kMoeda),
        linha(QStringLiteral("VAF C - acerto de crédito"), {"ACERTO_CREDITO"}, kMoeda),
        linha(QStringLiteral("VAF C - acerto de débito"), {"ACERTO_DEBITO"}, kMoeda),
        linha(QStringLiteral("Valor líquido"), {"VAF_LIQUIDO"}, kMoeda),
        {P::rotulo(QStringLiteral("Índice ") + c.NomeIndice().toLower(), Rotulo).negrito(),
         P::rotulo(QString(), Moeda - Valor), valor("VALOR_INDICE", kMascaraIndice).negrito()},
        {P::campo(QStringLiteral("SEM_INDICE"), 190)},
        {},
        titulo(QStringLiteral("Contribuintes")),
        colunas({"Quantidade"}),
        linha(QStringLiteral("Ativos"), {"ATIVOS"}),
        linha(QStringLiteral("Declarações aceitas"), {"ACEITAS"}),
        linha(QStringLiteral("Declarações recusadas"), {"RECUSADAS"}),
        linha(QStringLiteral("Omissos"), {"OMISSOS"}),
        linha(QStringLiteral("Entregues fora do prazo"), {"ATRASADAS"}),
        {},
        titulo(QStringLiteral("Maiores quedas do VAF em relação ao ano anterior")),
        colunas({"Contribuintes", "VAF", "VAF anterior", "Diferença"}),
        linha(QStringLiteral("As %1 maiores quedas").arg(QuedasNoDossie),
              {"QUEDAS", "QUEDAS_VAF", "QUEDAS_ANTERIOR", "QUEDAS_DIFERENCA"}),
        {},
        titulo(QStringLiteral("Omissos e recusados que tiveram VAF no ano anterior")),
        colunas({"Contribuintes", "VAF anterior"}),
        linha(QStringLiteral("Omissos"), {"OMISSOS_ANTERIOR", "OMISSOS_VAF_ANTERIOR"}),
        linha(QStringLiteral("Recusados"), {"RECUSADOS_ANTERIOR", "RECUSADOS_VAF_ANTERIOR"}),
        {P::rotulo(QStringLiteral("VAF anterior: o do cadastro de contribuintes ativos "
                                  "(\"VAF-exerc.anterior\" da relação de ativos)."),
                   190)},
    };
    return d;
}

// One row of named values for the cover: the state's composition, the panel's counts, the sums
// over the largest falls and the two prior-VAF counts.
CursorMemoria dadosCapa(const TContextoRelatorio &c, const PainelVaf &painel, const ComVafAnterior &omissos,
                        const ComVafAnterior &recusados)
{
    const ComposicaoVaf &v = painel.composicao;
    const ContagensPainel &n = painel.contagens;
    double vaf = 0, anterior = 0, diferenca = 0;
    // The cover's falls row sums the same QuedasNoDossie rows that DefinicaoMaioresQuedasVaf
    // lists, so the totals match the list's.
    for (const LinhaPainel &l : painel.maioresQuedas) {
        vaf += l.vaf;
        anterior += l.vafAnterior;
        diferenca += l.diferenca;
    }
    // without the state's figures the composition prints nothing rather than zeros
    const auto doEstado = [&](double x) { return v.temIndice ? QVariant(x) : QVariant(); };
    const QList<std::pair<QString, QVariant>> campos{
        {QStringLiteral("VAF_A_PROPRIO"), doEstado(v.vafAProprio)},
        {QStringLiteral("VAF_A_CREDITO_EXTERNO"), doEstado(v.vafACreditoExterno)},
        {QStringLiteral("VAF_B_CREDITO"), doEstado(v.vafBCredito)},
        {QStringLiteral("VAF_B_CREDITO_PROPRIO"), doEstado(v.vafBCreditoProprio)},
        {QStringLiteral("VAF_B_DEBITO"), doEstado(v.vafBDebito)},
        {QStringLiteral("ACERTO_CREDITO"), doEstado(v.acertoCredito)},
        {QStringLiteral("ACERTO_DEBITO"), doEstado(v.acertoDebito)},
        {QStringLiteral("VAF_LIQUIDO"), doEstado(v.vafLiquido)},
        {QStringLiteral("VALOR_INDICE"), doEstado(v.indice)},
        {QStringLiteral("SEM_INDICE"),
         v.temIndice ? QString()
                     : QStringLiteral("O Estado ainda não entregou o índice %1 deste município.")
                           .arg(c.NomeIndice().toLower())},
        {QStringLiteral("ATIVOS"), double(n.ativos)},
        {QStringLiteral("ACEITAS"), double(n.aceitas)},
        {QStringLiteral("RECUSADAS"), double(n.recusadas)},
        {QStringLiteral("OMISSOS"), double(n.omissos)},
        {QStringLiteral("ATRASADAS"), double(n.atrasadas)},
        {QStringLiteral("QUEDAS"), double(painel.maioresQuedas.size())},
        {QStringLiteral("QUEDAS_VAF"), vaf},
        {QStringLiteral("QUEDAS_ANTERIOR"), anterior},
        {QStringLiteral("QUEDAS_DIFERENCA"), diferenca},
        {QStringLiteral("OMISSOS_ANTERIOR"), double(omissos.contribuintes)},
        {QStringLiteral("OMISSOS_VAF_ANTERIOR"), omissos.vafAnterior},
        {QStringLiteral("RECUSADOS_ANTERIOR"), double(recusados.contribuintes)},
        {QStringLiteral("RECUSADOS_VAF_ANTERIOR"), recusados.vafAnterior},
    };
    QStringList nomes;
    QVariantList valores;
    // Names and values stay in the same order, one column per pair, in a single row.
    for (const auto &[nome, valor] : campos) {
        nomes << nome;
        valores << valor;
    }
    return CursorMemoria(nomes, {valores});
}

// A part of the dossier: the report window's name of it, the title of each report it printed and
// its pages.
struct Parte {
    QString nome;
    QList<std::pair<QString, int>> relatorios;
};

// Two columns, part and page; the page number is right-aligned.
DefinicaoRelatorio definicaoSumario()
{
    DefinicaoRelatorio d =
        folha(QStringLiteral("Sumário"), QStringLiteral("Sumário do dossiê de contestação"));
    d.colunas = {{QStringLiteral("Parte"), QStringLiteral("PARTE"), 165},
                 {QStringLiteral("Página"), QStringLiteral("PAGINA"), 20, {}, Qt::AlignRight}};
    return d;
}

// Parts { A: 3 pages } and { B: r1 2, r2 4 } from page 5 give "A" 5, "B" with no page, "     r1"
// 8, "     r2" 10. A part that printed no report gets only its name line.
CursorMemoria dadosSumario(const QList<Parte> &partes, int primeiraPagina)
{
    QVector<QVariantList> linhas;
    int pagina = primeiraPagina;
    for (const Parte &p : partes) {
        // a part of several reports: its name, then each report where it starts
        if (p.relatorios.size() != 1)
            linhas << QVariantList{p.nome, QVariant()};
        for (const auto &[titulo, paginas] : p.relatorios) {
            linhas << QVariantList{p.relatorios.size() == 1 ? p.nome : QStringLiteral("     ") + titulo,
                                   pagina};
            pagina += paginas;
        }
    }
    return CursorMemoria({QStringLiteral("PARTE"), QStringLiteral("PAGINA")}, linhas);
}

// The notice stays up while the dossier works outside the reports (which show their own) and goes
// on every path.
struct Aviso {
    UserInterface &ui;
    void mostra(const QString &texto) const
    {
        // Showing the notice is followed by processing events so it paints before the long work
        // that follows.
        ui.aguarde(texto);
        ui.processaEventos();
    }
    // Clears the notice on every exit, thrown errors included.
    ~Aviso() { ui.aguarde(QString()); }
};

} // namespace

QList<PaginasRelatorio> MontaDossie(TdmPrincipal &dm, UserInterface &ui, const QString &codigoMunicipio,
                                    QChar indice, const QDateTime &momento)
{
    const std::optional<QString> nome = NomeDoMunicipio(dm, codigoMunicipio);
    // Stops before any work if the code is not in the municipalities table.
    if (!nome)
        throw OrbelError(
            QStringLiteral("O município %1 não existe na tabela de municípios.").arg(codigoMunicipio));
    TContextoRelatorio c;
    c.DataLimite = DataLimiteExigida(dm, indice);
    c.Indice = indice;
    c.AnoBase = dm.LeParametro(QStringLiteral("ANOEXERCICIO"));
    // Every report runs for this one municipality only, with the index's limit date and the year
    // read from the ANOEXERCICIO parameter.
    c.Modo = ModoMunicipios::ApenasMunicipio;
    c.CodigoMunicipio = codigoMunicipio;
    c.NomeMunicipio = *nome;
    // One moment shared by every part, the cover and the contents, taken from the clock when the
    // caller passes an invalid one.
    const QDateTime agora = momento.isValid() ? momento : QDateTime::currentDateTime();

    Aviso aviso{ui};
    aviso.mostra(QStringLiteral("  Gerando o dossiê de contestação de %1. Por favor aguarde.  ").arg(*nome));
    // The panel and the two counts are taken before the reports run, since they feed only the
    // cover.
    const PainelVaf painel = CalculaPainelVaf(dm, codigoMunicipio, indice);
    const ComVafAnterior omissos = comVafAnterior(dm, c, TForm_rel_omissos_nome(), QStringLiteral("IE"));
    const ComVafAnterior recusados =
        comVafAnterior(dm, c, TForm_rel_recusadas_nome(), QStringLiteral("DEC_IE"));

    // each part as its report prints it, through the reports' own generation
    SaidaPdf saida;
    // With `saida` set, each report run through `exec` appends its pages to the same output.
    ExecucaoRelatorio exec{dm, ui, c};
    exec.saida = &saida;
    exec.momento = agora;
    QList<Parte> partes;
    // A part's reports are those appended to `saida` while `gera` runs, found by comparing the
    // list's size before and after.
    const auto parte = [&](const QString &nome, const std::function<void()> &gera) {
        const qsizetype antes = saida.relatorios().size();
        gera();
        Parte p{nome, {}};
        for (qsizetype i = antes; i < saida.relatorios().size(); ++i)
            p.relatorios.append({saida.relatorios()[i].titulo, saida.relatorios()[i].quantidade()});
        partes << p;
    };
    // The part takes its name and its operation from the report table under the same item number.
    const auto item = [&](int item) {
        parte(TabelaRelatorios::Textos().value(item), [&] { TabelaRelatorios::Operacao(item, false)(exec); });
    };
    // Table items 9 to 13 in this order, which fixes their order in the PDF and in the contents.
    for (const int i : {9, 10, 11, 12, 13})
        item(i);
    parte(QStringLiteral("Maiores quedas do VAF (Comparativo VAF(Exercício) / VAF(Anterior))"),
          [&] { GeraRelatorio(DefinicaoMaioresQuedasVaf(QuedasNoDossie), exec); });
    // by registration: the form the state's own lists use to name a taxpayer
    item(4);
    item(6);

    // Reports are done; the cover and contents are laid out next.
    aviso.mostra(QStringLiteral("  Montando o dossiê de contestação de %1. Por favor aguarde.  ").arg(*nome));
    const PaginasRelatorio paginasCapa =
        monta(definicaoCapa(c), c, dadosCapa(c, painel, omissos, recusados), agora);
    // the contents' own length moves the parts' first pages: lay it out, then again with them
    const DefinicaoRelatorio defSumario = definicaoSumario();
    // First pass only to count the contents' own pages: the page numbers in it do not matter yet.
    const int paginasSumario = monta(defSumario, c, dadosSumario(partes, 0), agora).quantidade();
    // Cover first, then the contents at index 1, so the parts follow in the order they were run.
    saida.insere(0, paginasCapa);
    // With a 1-page cover and 1-page contents, the first part starts at 1 + 1 + 1 = 3.
    saida.insere(
        1, monta(defSumario, c, dadosSumario(partes, paginasCapa.quantidade() + paginasSumario + 1), agora));
    // Numbers the pages across all inserted and appended reports as one document, after both
    // inserts.
    saida.numeraComoDocumento();

    return saida.relatorios();
}

void GeraDossie(TdmPrincipal &dm, UserInterface &ui, const QString &codigoMunicipio, QChar indice,
                const QString &arquivoPdf, const QDateTime &momento)
{
    // A blank or all-space name is refused before any work.
    if (arquivoPdf.trimmed().isEmpty())
        throw OrbelError(QStringLiteral("Informe o nome do arquivo PDF do dossiê."));
    ConfereDestino(arquivoPdf); // before the work, not after it
    const QList<PaginasRelatorio> paginas = MontaDossie(dm, ui, codigoMunicipio, indice, momento);

    // A separate notice from MontaDossie's, which was cleared when that call returned.
    Aviso aviso{ui};
    aviso.mostra(QStringLiteral("  Gravando o dossiê em %1. Por favor aguarde.  ")
                     .arg(QDir::toNativeSeparators(arquivoPdf)));
    // Pointers into `paginas`, which lives until GravaPdf returns.
    QList<const PaginasRelatorio *> todos;
    for (const PaginasRelatorio &p : paginas)
        todos << &p;
    GravaPdf(todos, arquivoPdf);
}
