#pragma once

#include "reports/contextorelatorio.h"
#include "reports/engine/relatorio.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// What a printed list or form is made of, declared rather than placed: columns, totals, lines of
// pieces, groups and the query with the values it takes from the run context. The engine computes
// the positions (MontadorBandas) and keeps the totals.

inline const QString kInteiro = QStringLiteral("###,###,###,##0");
inline const QString kDecimal = QStringLiteral("###,###,###,##0.00");
inline const QString kMoeda = QStringLiteral("R$ ###,###,###,###,##0.00");

// A column, declared once: its title over the column, its value in the detail line. The value is
// one field, several fields printed one after the other with a blank between (empty ones left
// out), or a value computed from the current row.
struct ColunaRelatorio {
    using Calculo = std::function<QVariant(const Relatorio &)>;

    ColunaRelatorio(QString titulo, QString campo, double largura, QString mascara = {},
                    Qt::Alignment alinhamento = Qt::AlignLeft);
    ColunaRelatorio(QString titulo, QStringList campos, double largura, QString mascara = {},
                    Qt::Alignment alinhamento = Qt::AlignLeft);
    static ColunaRelatorio calculada(QString titulo, Calculo calculo, double largura, QString mascara = {},
                                     Qt::Alignment alinhamento = Qt::AlignLeft);
    // The value comes from a named source of the report (Relatorio::adicionaOrigem).
    ColunaRelatorio daOrigem(const QString &origem) const;

    QString titulo;
    QStringList campos;
    double largura = 0; // mm
    QString mascara;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    QString origem;
    Calculo calculo;
};

// A count or a sum kept by the engine over the printed detail rows of a group (from zero again
// when the group starts) or of the whole report (from zero on each pass), those the filter takes.
struct TotalRelatorio {
    static TotalRelatorio soma(QString nome, QString campo);
    static TotalRelatorio contagem(QString nome);
    // Only the rows whose tested column (by default the summed one) passes the test.
    TotalRelatorio se(FiltroTotal::Condicao condicao, const QString &campoTestado = {}) const;
    TotalRelatorio absoluto() const;
    TotalRelatorio doGrupo(const QString &grupo) const;
    // What the current row of `linha`, printed, adds to the total: as the engine counts and sums
    // it, for a reader of the report's figures that lays out no pages.
    double parcela(const CursorRelatorio &linha) const;

    QString nome;
    QString campo; // empty for a count
    QString grupo; // empty: the whole report
    FiltroTotal filtro;
};

// One piece of a line: a text, a field or several, a value computed from the current row, a total,
// or a rule across the band in the middle of the line. Pieces follow each other from the left; one may
// instead stand under a column (its x and width), or end just before one.
struct PecaLinha {
    enum class Tipo { Texto, Campos, Total, Calculo, Regua };

    static PecaLinha rotulo(QString texto, double largura);
    static PecaLinha campo(QString campo, double largura);
    static PecaLinha campos(QStringList campos, double largura);
    static PecaLinha total(QString nome, double largura = 20);
    static PecaLinha calculada(ColunaRelatorio::Calculo calculo, double largura);
    static PecaLinha regua();

    PecaLinha negrito() const;
    PecaLinha direita() const;
    PecaLinha comMascara(const QString &mascara) const;
    PecaLinha sob(const QString &tituloColuna) const;
    PecaLinha antesDe(const QString &tituloColuna) const;

    Tipo tipo = Tipo::Texto;
    QString texto;
    QStringList nomes; // fields, or the total's name
    double largura = 0;
    QString mascara;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    bool emNegrito = false;
    QString colunaSob, colunaAntes;
    ColunaRelatorio::Calculo calculo;
};
using LinhaPecas = QVector<PecaLinha>;

// A band that is not the detail: lines of pieces from the top, optionally a rule above them and the
// column titles below them, then some room before the next band.
struct BandaDeclarada {
    QVector<LinhaPecas> linhas;
    bool reguaAcima = false;
    bool titulosColunas = false;
    double espacoApos = 0; // mm
};

// The band most lists end with: a rule, then a text and a count right after it.
BandaDeclarada ContagemAbaixo(const QString &texto, double largura, const QString &total,
                              double espacoApos = 0);

struct GrupoRelatorio {
    QString nome;       // names its bands (cabecalho_NOME, rodape_NOME) and its totals' scope
    QStringList campos; // a new group starts where any of them changes
    BandaDeclarada cabecalho, rodape;
    bool repeteCabecalho = false; // printed again at the top of each page it continues on
};

// A text of the page header: fixed text followed by a value of the run context.
struct TextoCabecalho {
    QString texto;
    ValorContexto valor = ValorContexto::Nenhum;
};

// Where the "Município:" line of the page header takes the name from.
struct MunicipioCabecalho {
    enum class Origem { Nenhum, DaLinha, DaPrimeiraLinha, DoContexto };
    Origem origem = Origem::Nenhum;
    QString campo = {}; // DaLinha, DaPrimeiraLinha
    int limite = -1;    // DoContexto: the first characters only
    QString rotulo = QStringLiteral("Município: ");
    QStringList campos = {}; // DaLinha: several fields instead of one, a blank between
};

// The declared field of a list that writes its CSV from its own field list: only these, in this
// order, each value taken as its type.
struct CampoDeclarado {
    enum Tipo { Texto, Data, Hora, Real, Fixo };
    QString nome;
    Tipo tipo = Texto;
    int tamanho = 0;
    bool obrigatorio = false;
};

struct ParametroConsulta {
    ParametroConsulta(QString nome, ValorContexto valor) : nome(std::move(nome)), valor(valor) {}
    ParametroConsulta(QString nome, QVariant constante)
        : nome(std::move(nome)), constante(std::move(constante))
    {
    }
    QString nome;
    ValorContexto valor = ValorContexto::Nenhum;
    QVariant constante;
};

// A statement and its named values, every one bound. `sqlTodos`, when given, is the form for all
// municipalities together (the context's TodosMunicipios); a parameter the chosen form does not
// name is left out.
struct ConsultaRelatorio {
    QString sql;
    QString sqlTodos;
    QVector<ParametroConsulta> parametros;
    QVector<CampoDeclarado> campos; // empty: the statement's own columns make the CSV
};

struct DefinicaoRelatorio {
    enum class Secretaria { DaFazenda, DeFazenda };

    QString titulo; // names the preview window and the print job
    Relatorio::Orientacao orientacao = Relatorio::Orientacao::Retrato;
    Secretaria secretaria = Secretaria::DaFazenda;
    TextoCabecalho tituloPagina;
    QVector<TextoCabecalho> linhaCabecalho; // a line below the title, its texts side by side
    MunicipioCabecalho municipio;
    bool titulosNoCabecalho = true; // column titles below the page header (else a group carries them)

    ConsultaRelatorio consulta;
    // The busy notice: `aviso` + " de " + the municipality + ". Por favor aguarde.  ", or for all
    // municipalities `avisoTodos` (by default `aviso` + " de TODOS OS MUNICÍPIOS."); none when `aviso`
    // is empty.
    QString aviso = QStringLiteral("  Gerando relatório");
    QString avisoTodos;

    QVector<ColunaRelatorio> colunas;
    // A detail of lines of pieces (a form for each row) instead of the columns' line.
    BandaDeclarada detalhe;
    // A row it refuses is neither printed nor counted nor summed; the CSV file still holds it.
    std::function<bool(const Relatorio &)> imprimeLinha;
    QVector<GrupoRelatorio> grupos; // the first is the outermost
    QVector<TotalRelatorio> totais;
    BandaDeclarada sumario;
    QString arquivo; // the CSV file's name after the municipality code
};

// Places declared columns and lines into the bands of a report: x positions follow from the widths,
// totals become the engine's counts and sums.
class MontadorBandas
{
  public:
    static constexpr double Linha = 4.5;   // mm of one line of 8-point text
    static constexpr double Intervalo = 1; // mm between two columns
    static constexpr double IntervaloAposNumero =
        3; // after a right-aligned column, before a left-aligned one

    MontadorBandas(Relatorio &relatorio, QVector<ColunaRelatorio> colunas,
                   QVector<TotalRelatorio> totais = {});

    // Left edge of each column, in declared order.
    const QVector<double> &posicoes() const { return m_x; }
    // The column titles at `y` over a rule, bold.
    void titulos(Banda &banda, double y) const;
    // One detail line at `y`.
    void valores(Banda &banda, double y) const;
    // A line of pieces at `y`.
    void linha(Banda &banda, double y, const LinhaPecas &pecas) const;
    // A whole declared band; its height follows from what it holds.
    void banda(Banda &banda, const BandaDeclarada &declarada) const;

  private:
    int coluna(const QString &titulo) const;
    const TotalRelatorio &total(const QString &nome) const;

    Relatorio &m_relatorio;
    QVector<ColunaRelatorio> m_colunas;
    QVector<TotalRelatorio> m_totais;
    QVector<double> m_x;
};
