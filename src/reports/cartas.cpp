#include "reports/cartas.h"

#include "data/tdmprincipal.h"
#include "reports/definicaorelatorio.h"
#include "reports/engine/medidortexto.h"
#include "reports/engine/pintarelatorio.h"
#include "reports/engine/relatorio.h"
#include "reports/exportacsv.h"
#include "reports/geracaorelatorio.h"
#include "reports/listascontribuintes.h"
#include "reports/listasdeclaracoes.h"
#include "reports/painelvaf.h"
#include "shell/diretorios.h"
#include "shell/formatacao.h"
#include "shell/gravacaosegura.h"
#include "shell/orbelerror.h"
#include "shell/trocaarquivo.h"
#include "shell/userinterface.h"
#include "shell/win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <algorithm>

static void registraRecursoCartas()
{
    // the resource lives in a static library: naming its initialiser keeps the linker from dropping it
    Q_INIT_RESOURCE(cartas);
}

namespace
{

const QString kRecurso = QStringLiteral(":/cartas/Cartas.txt");

// One line of a section: its text with the fields still named, and how it prints.
struct LinhaModelo {
    QString texto;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    bool negrito = false;
};

// Each kind: its section of the template and how messages name its addressees, in TipoCarta's order.
struct Tipo {
    const char16_t *secao, *nome;
};
constexpr Tipo kTipos[] = {{u"OMISSOS", u"contribuintes omissos"},
                           {u"RECUSADOS", u"declarações recusadas"},
                           {u"QUEDAS", u"quedas de VAF"}};

QString secaoDe(TipoCarta tipo)
{
    return QString::fromUtf16(kTipos[int(tipo)].secao);
}

QString nomeDoTipo(TipoCarta tipo)
{
    return QString::fromUtf16(kTipos[int(tipo)].nome);
}

const QRegularExpression &expressaoCampo()
{
    static const QRegularExpression e(QStringLiteral("\\{([^{}]*)\\}"));
    return e;
}

// The whole template is checked, every section, so that a mistake anywhere is found the first time
// the clerk tries it; returns the lines of the section asked for.
QVector<LinhaModelo> leModelo(const QString &texto, const QString &arquivo, TipoCarta tipo)
{
    const QString nome = QDir::toNativeSeparators(arquivo);
    const QStringList campos = CamposCarta();
    const QStringList secoes{secaoDe(TipoCarta::Omissos), secaoDe(TipoCarta::Recusados),
                             secaoDe(TipoCarta::Quedas)};
    const auto erro = [&](int linha, const QString &oque) {
        return OrbelError(QStringLiteral("O modelo de cartas %1 tem um erro na linha %2: %3\nCorrija o "
                                         "modelo e gere as cartas de novo; nenhum arquivo foi gravado.")
                              .arg(nome, QString::number(linha), oque));
    };

    QHash<QString, QVector<LinhaModelo>> lidas;
    QString atual;
    const QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int i = 0; i < linhas.size(); ++i) {
        QString l = linhas[i];
        if (l.startsWith(u'#'))
            continue;
        const QString limpa = l.trimmed();
        if (limpa.startsWith(u'[') && limpa.endsWith(u']')) {
            atual = limpa.mid(1, limpa.size() - 2).trimmed().toUpper();
            if (!secoes.contains(atual))
                throw erro(i + 1,
                           QStringLiteral("seção desconhecida [%1]. As seções são [%2].")
                               .arg(limpa.mid(1, limpa.size() - 2), secoes.join(QStringLiteral("], ["))));
            if (lidas.contains(atual))
                throw erro(i + 1, QStringLiteral("a seção [%1] aparece duas vezes.").arg(atual));
            lidas[atual];
            continue;
        }
        if (atual.isEmpty()) {
            if (!limpa.isEmpty())
                throw erro(i + 1, QStringLiteral("texto antes da primeira seção. Comece cada tipo de carta "
                                                 "por [OMISSOS], [RECUSADOS] ou [QUEDAS], ou faça desta "
                                                 "linha um comentário começando-a com #."));
            continue;
        }
        auto it = expressaoCampo().globalMatch(l);
        while (it.hasNext()) {
            const QString campo = it.next().captured(1).trimmed().toUpper();
            if (!campos.contains(campo))
                throw erro(i + 1, QStringLiteral("o campo {%1} não existe. Os campos são {%2}.")
                                      .arg(campo, campos.join(QStringLiteral("}, {"))));
        }
        // a field whose brace was never closed would be printed as it is written in every letter
        if (QString(l).remove(expressaoCampo()).contains(QRegularExpression(QStringLiteral("[{}]"))))
            throw erro(i + 1, QStringLiteral("há uma chave sem par. Escreva cada campo entre { e }, como "
                                             "{NOME}."));
        LinhaModelo m;
        if (l.startsWith(u'^')) {
            m.alinhamento = Qt::AlignHCenter;
            m.negrito = true;
            l.remove(0, 1);
        } else if (l.startsWith(u'>')) {
            m.alinhamento = Qt::AlignRight;
            l.remove(0, 1);
        }
        m.texto = l;
        lidas[atual].append(m);
    }

    const QString pedida = secaoDe(tipo);
    if (!lidas.contains(pedida))
        throw OrbelError(QStringLiteral("O modelo de cartas %1 não tem a seção [%2], com o texto das cartas "
                                        "de %3. Acrescente-a ao modelo; nenhum arquivo foi gravado.")
                             .arg(nome, pedida, nomeDoTipo(tipo)));
    QVector<LinhaModelo> secao = lidas.value(pedida);
    // the blank lines that separate the sections in the file are not part of the letter
    while (!secao.isEmpty() && secao.last().texto.trimmed().isEmpty())
        secao.removeLast();
    return secao;
}

QString leArquivoModelo(const QString &arquivo)
{
    QFile f(arquivo);
    // the system's reason would be taken for one about the database: say what to check instead
    if (QFileInfo(arquivo).isDir() || !f.open(QIODevice::ReadOnly))
        throw OrbelError(QStringLiteral("Não foi possível ler o modelo de cartas %1. Confira se ele é um "
                                        "arquivo de texto que o seu usuário pode ler, ou apague-o para que o "
                                        "modelo padrão seja criado de novo.")
                             .arg(QDir::toNativeSeparators(arquivo)));
    // a letter is a page: a file this large is the wrong file, and would keep the run busy for hours
    constexpr qint64 Maximo = 1024 * 1024;
    if (f.size() > Maximo)
        throw OrbelError(
            QStringLiteral("O modelo de cartas %1 tem %2 KB, e um modelo tem poucos KB. Confira se "
                           "este é o arquivo certo; nenhum arquivo foi gravado.")
                .arg(QDir::toNativeSeparators(arquivo), QString::number(f.size() / 1024)));
    const QByteArray bytes = f.readAll();
    // Notepad saves in UTF-8 unless told otherwise: a clerk's edit must not print "Ã§" for "ç"
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(bytes);
    return utf8.hasError() ? Win1252::decode(bytes) : texto;
}

// One addressee, with what the fields of its letter show.
struct Destinatario {
    QString ie, nome, contador, motivos;
    QVariant vaf, vafAnterior; // null: not known
};

// What ATIVOS knows of the municipality's taxpayers.
struct Cadastro {
    QString cnpj, logradouro, bairro, cidade, cep, contador;
    QVariant vafAnterior;
};

QHash<QString, Cadastro> leCadastro(QSqlQuery &q, const QString &municipio)
{
    q.finish();
    if (!q.prepare(QStringLiteral(
            "SELECT ATI.IE, ATI.CNPJ, ATI.ENDERECO, ATI.BAIRROCONTRIBUINTE, ATI.CEP, ATI.NOMCONTAD, "
            "ATI.VLADICANT, MUN.MUNIC_NOME FROM ATIVOS ATI LEFT OUTER JOIN MUNICIPIOS MUN ON "
            "ATI.MUNIC_CODIGO = MUN.MUNIC_CODIGO WHERE ATI.MUNIC_CODIGO = :MUNICIPIO")))
        throw OrbelError(q.lastError().text());
    q.bindValue(QStringLiteral(":MUNICIPIO"), municipio);
    if (!q.exec())
        throw OrbelError(q.lastError().text());
    QHash<QString, Cadastro> c;
    while (q.next())
        c.insert(q.value(0).toString().trimmed(),
                 {q.value(1).toString().trimmed(), q.value(2).toString().simplified(),
                  q.value(3).toString().trimmed(), q.value(7).toString().trimmed(),
                  q.value(4).toString().trimmed(), q.value(5).toString().trimmed(), q.value(6)});
    q.finish();
    return c;
}

// Runs a list's own statement, so that the letters go to exactly the taxpayers the list shows.
template <typename Linha>
void percorreLista(QSqlQuery &q, const DefinicaoRelatorio &lista, const TContextoRelatorio &c, Linha linha)
{
    PreparaConsulta(q, lista.consulta, c);
    if (!q.exec())
        throw OrbelError(q.lastError().text());
    while (q.next())
        linha(q);
    q.finish();
}

QVector<Destinatario> omissos(QSqlQuery &q, const TContextoRelatorio &c)
{
    QVector<Destinatario> d;
    QSet<QString> vistos;
    // a taxpayer with several declarations in other municipalities comes once per declaration: one
    // letter each
    percorreLista(q, TForm_rel_omissos_nome(), c, [&](const QSqlQuery &r) {
        const QString ie = r.value(QStringLiteral("IE")).toString().trimmed();
        if (vistos.contains(ie))
            return;
        vistos.insert(ie);
        d.append({ie,
                  r.value(QStringLiteral("NOMECOMER")).toString().trimmed(),
                  r.value(QStringLiteral("NOMCONTAD")).toString().trimmed(),
                  {},
                  {},
                  {}});
    });
    return d;
}

// The codes of a refusal, "08, 12": the empty slots of the five the state sends are zeros.
QString motivos(const QString &erros)
{
    QStringList codigos;
    for (const QString &c : erros.split(u' ', Qt::SkipEmptyParts))
        if (!c.trimmed().isEmpty() && c.count(u'0') != c.size())
            codigos << c;
    return codigos.join(QStringLiteral(", "));
}

QVector<Destinatario> recusados(QSqlQuery &q, const TContextoRelatorio &c)
{
    struct Recusa {
        Destinatario d;
        QDate data;
        QTime hora;
    };
    QHash<QString, Recusa> porIe;
    // one row per refused delivery: the letter cites the last one
    percorreLista(q, TForm_rel_recusadas(), c, [&](const QSqlQuery &r) {
        Recusa x;
        x.d.ie = r.value(QStringLiteral("DEC_IE")).toString().trimmed();
        x.d.nome = r.value(QStringLiteral("DEC_NOME")).toString().trimmed();
        x.d.contador = r.value(QStringLiteral("RESP_NOME")).toString().trimmed();
        x.d.motivos = motivos(r.value(QStringLiteral("HIST_ERROS")).toString());
        x.d.vaf = r.value(QStringLiteral("HIST_VAF"));
        x.data = r.value(QStringLiteral("HIST_DATA")).toDate();
        x.hora = r.value(QStringLiteral("HIST_HORA")).toTime();
        const auto it = porIe.constFind(x.d.ie);
        if (it == porIe.constEnd() || std::pair(x.data, x.hora) > std::pair(it->data, it->hora))
            porIe.insert(x.d.ie, x);
    });
    QVector<Destinatario> d;
    for (const Recusa &r : std::as_const(porIe))
        d.append(r.d);
    std::sort(d.begin(), d.end(), [](const Destinatario &a, const Destinatario &b) { return a.ie < b.ie; });
    return d;
}

QVector<Destinatario> quedas(TdmPrincipal &dm, QSqlQuery &q, const TContextoRelatorio &c, int maximo)
{
    QVector<Destinatario> d;
    for (const LinhaPainel &l : MaioresQuedasVaf(dm, c.CodigoMunicipio, maximo))
        if (l.diferenca < 0) // a rise is no reason to write
            d.append({l.ie.trimmed(), l.nome.trimmed(), {}, {}, l.vaf, l.vafAnterior});
    if (d.isEmpty())
        return d;
    // the accountant the accepted declaration names, as the accepted list by responsible shows it
    q.finish();
    if (!q.prepare(QStringLiteral("SELECT DEC_IE, RESP_NOME FROM DECLARACOES WHERE MUNIC_CODIGO = :MUNICIPIO "
                                  "AND DEC_SITUACAO = 'E' AND DEC_EXERCICIO = :ANO")))
        throw OrbelError(q.lastError().text());
    q.bindValue(QStringLiteral(":MUNICIPIO"), c.CodigoMunicipio);
    q.bindValue(QStringLiteral(":ANO"), ValorParaConsulta(c, ValorContexto::AnoBase));
    if (!q.exec())
        throw OrbelError(q.lastError().text());
    QHash<QString, QString> responsaveis;
    while (q.next())
        responsaveis.insert(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
    q.finish();
    for (Destinatario &x : d)
        x.contador = responsaveis.value(x.ie);
    return d;
}

QString dinheiro(const QVariant &v)
{
    return Formatacao::mascara(v.isNull() ? 0.0 : v.toDouble(), kMoeda);
}

QString cep(const QString &digitos)
{
    return digitos.size() == 8 ? digitos.left(5) + u'-' + digitos.mid(5) : digitos;
}

// What one letter's fields are taken from.
struct Ficha {
    const Destinatario &d;
    const Cadastro &c;
    const QHash<QString, QString> &comuns; // the same in every letter of a run, by field name
    QVariant vafAnterior() const { return d.vafAnterior.isNull() ? c.vafAnterior : d.vafAnterior; }
};

// The fields a template may name, declared once: their order is the CSV's.
struct Campo {
    const char16_t *nome;
    QString (*valor)(const Ficha &);
};
const Campo kCampos[] = {
    {u"NOME", [](const Ficha &f) { return f.d.nome; }},
    {u"IE", [](const Ficha &f) { return f.d.ie; }},
    {u"CNPJ", [](const Ficha &f) { return Formatacao::cnpj(f.c.cnpj); }},
    {u"ENDERECO",
     [](const Ficha &f) {
         QStringList partes;
         for (const QString &parte : {f.c.logradouro, f.c.bairro, f.c.cidade})
             if (!parte.isEmpty())
                 partes << parte;
         if (!f.c.cep.isEmpty())
             partes << QStringLiteral("CEP ") + cep(f.c.cep);
         return partes.join(QStringLiteral(" - "));
     }},
    {u"LOGRADOURO", [](const Ficha &f) { return f.c.logradouro; }},
    {u"BAIRRO", [](const Ficha &f) { return f.c.bairro; }},
    {u"CIDADE", [](const Ficha &f) { return f.c.cidade; }},
    {u"CEP", [](const Ficha &f) { return cep(f.c.cep); }},
    {u"CONTADOR", [](const Ficha &f) { return f.d.contador.isEmpty() ? f.c.contador : f.d.contador; }},
    {u"MOTIVOS", [](const Ficha &f) { return f.d.motivos; }},
    {u"VAF", [](const Ficha &f) { return f.d.vaf.isNull() ? QString() : dinheiro(f.d.vaf); }},
    {u"VAF_ANTERIOR", [](const Ficha &f) { return dinheiro(f.vafAnterior()); }},
    {u"QUEDA",
     [](const Ficha &f) {
         // an omitted taxpayer declared nothing: there is no fall to state
         if (f.d.vaf.isNull())
             return QString();
         return Formatacao::mascara(f.vafAnterior().toDouble() - f.d.vaf.toDouble(), kMoeda);
     }},
    {u"ANO_BASE", [](const Ficha &f) { return f.comuns.value(QStringLiteral("ANO_BASE")); }},
    {u"MUNICIPIO", [](const Ficha &f) { return f.comuns.value(QStringLiteral("MUNICIPIO")); }},
    {u"INDICE", [](const Ficha &f) { return f.comuns.value(QStringLiteral("INDICE")); }},
    {u"DATA", [](const Ficha &f) { return f.comuns.value(QStringLiteral("DATA")); }},
    {u"DATA_RESPOSTA", [](const Ficha &f) { return f.comuns.value(QStringLiteral("DATA_RESPOSTA")); }},
};

// The values of the fields for one addressee, in the order of CamposCarta().
QStringList valores(const Ficha &f)
{
    QStringList v;
    for (const Campo &c : kCampos)
        v << c.valor(f);
    return v;
}

QString preenche(const QString &linha, const QStringList &campos, const QStringList &valores)
{
    QString r;
    qsizetype desde = 0;
    auto it = expressaoCampo().globalMatch(linha);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        r += QStringView(linha).mid(desde, m.capturedStart() - desde);
        r += valores.value(campos.indexOf(m.captured(1).trimmed().toUpper()));
        desde = m.capturedEnd();
    }
    r += QStringView(linha).mid(desde);
    return r;
}

// The pages: one letter per page, each line of the template a band of its own that wraps at the margins.
PaginasRelatorio monta(const QString &titulo, const QVector<LinhaModelo> &modelo,
                       const QVector<QStringList> &cartas, const QStringList &campos)
{
    Relatorio r(titulo);
    QVector<QVariantList> linhas;
    for (int i = 0; i < cartas.size(); ++i)
        linhas.append(QVariantList{i});
    CursorMemoria cursor({QStringLiteral("CARTA")}, linhas);
    r.setCursor(&cursor);
    Banda &carta = r.detalhe();
    carta.setNome(QStringLiteral("carta")).setNovaPagina().setAltura(12); // room above the letterhead

    Fonte fonte;
    fonte.pontos = 10;
    // wider margins than the lists': a letter is read on paper, not scanned
    constexpr double Recuo = 15;
    const double largura = r.larguraUtil() - 2 * Recuo;
    const double altura = MedidorFonte().alturaLinha(fonte) / 10.0 + 0.6;
    for (int i = 0; i < modelo.size(); ++i) {
        const LinhaModelo &l = modelo[i];
        Banda &b = carta.adicionaFilha(QStringLiteral("linha%1").arg(i + 1));
        b.setAltura(altura);
        Fonte f = fonte;
        f.negrito = l.negrito;
        b.texto(QRectF(Recuo, 0, largura, altura - 0.6),
                [&r, &cartas, &campos, texto = l.texto] {
                    // "R$" and "CEP" stay on the line of their figures
                    return preenche(texto, campos, cartas[r.valor(QStringLiteral("CARTA")).toInt()])
                        .replace(QStringLiteral("R$ "), QStringLiteral("R$\u00A0"))
                        .replace(QStringLiteral("CEP "), QStringLiteral("CEP\u00A0"));
                })
            .setFonte(f)
            .setAlinhamento(l.alinhamento)
            .setQuebraLinhas();
    }
    PaginasRelatorio p = r.monta();
    r.setCursor(nullptr);
    return p;
}

// Putting a whole file in place fails for a reason the clerk can act on: say what to check.
QString naoGravou(const QString &arquivo)
{
    return QStringLiteral("Não foi possível gravar o arquivo %1. Confira se há espaço no disco, se a pasta "
                          "permite gravar e se o arquivo não está aberto em outro programa.")
        .arg(QDir::toNativeSeparators(arquivo));
}

QString temporarioDe(const QString &arquivo)
{
    return arquivo + QStringLiteral(".tmp-cartas");
}

} // namespace

QString ArquivoModeloCartas()
{
    return DiretorioSistema() + QStringLiteral("Cartas.txt");
}

void InstalaModeloCartas(const QString &destino)
{
    registraRecursoCartas();
    if (QFileInfo::exists(destino))
        return;
    QFile origem(kRecurso);
    QSaveFile f(destino);
    if (!origem.open(QIODevice::ReadOnly) || !f.open(QIODevice::WriteOnly) || f.write(origem.readAll()) < 0 ||
        !ConcluiGravacao(f))
        throw OrbelError(QStringLiteral("Não foi possível gravar o modelo de cartas %1.")
                             .arg(QDir::toNativeSeparators(destino)));
}

QStringList CamposCarta()
{
    QStringList nomes;
    for (const Campo &c : kCampos)
        nomes << QString::fromUtf16(c.nome);
    return nomes;
}

ResultadoCartas GeraCartas(TdmPrincipal &dm, UserInterface &ui, const PedidoCartas &pedido)
{
    if (pedido.arquivoPdf.trimmed().isEmpty())
        throw OrbelError(QStringLiteral("Informe o arquivo PDF das cartas."));
    if (pedido.indice != u'P' && pedido.indice != u'D')
        throw OrbelError(QStringLiteral("Favor informar o índice"));

    // the system's own text for a missing folder would be taken for the database's, and a CSV that
    // cannot be put in place after the PDF was would leave the PDF changed by a failed run
    for (const QString &arquivo : {pedido.arquivoPdf, pedido.arquivoCsv})
        if (!arquivo.isEmpty())
            ConfereDestino(arquivo);

    // the template first: a mistake in it stops everything before the database is read
    QString arquivoModelo = pedido.arquivoModelo;
    QString texto;
    if (arquivoModelo.isEmpty()) {
        arquivoModelo = ArquivoModeloCartas();
        if (!QFileInfo::exists(arquivoModelo)) {
            try {
                InstalaModeloCartas(arquivoModelo); // so that the clerk finds it to edit
            } catch (const OrbelError &) {
                // a folder that cannot be written still gets the letters, from the carried template
                registraRecursoCartas();
                arquivoModelo = kRecurso;
            }
        }
    }
    texto = leArquivoModelo(arquivoModelo);
    const QVector<LinhaModelo> modelo = leModelo(texto, arquivoModelo, pedido.tipo);

    TContextoRelatorio c;
    const ClientDataSet &municipios = dm.cdsMunicipios;
    for (int linha = 0; linha < municipios.recordCount(); ++linha)
        if (municipios.valor(linha, QStringLiteral("MUNIC_CODIGO")).toString() == pedido.codigoMunicipio) {
            c.CodigoMunicipio = pedido.codigoMunicipio;
            c.NomeMunicipio = municipios.valor(linha, QStringLiteral("MUNIC_NOME")).toString().trimmed();
        }
    if (c.CodigoMunicipio.isEmpty())
        throw OrbelError(
            QStringLiteral("O município %1 não existe na tabela de municípios.").arg(pedido.codigoMunicipio));
    c.AnoBase = dm.LeParametro(QStringLiteral("ANOEXERCICIO")).trimmed();
    c.Indice = pedido.indice;
    c.Modo = ModoMunicipios::ApenasMunicipio;

    ui.aguarde(QStringLiteral("  Gerando cartas de ") + c.NomeMunicipio +
               QStringLiteral(". Por favor aguarde.  "));
    struct Fecha {
        UserInterface &ui;
        ~Fecha() { ui.aguarde(QString()); }
    } fecha{ui};

    QSqlQuery &q = dm.SQLRel();
    QVector<Destinatario> destinatarios;
    switch (pedido.tipo) {
    case TipoCarta::Omissos:
        destinatarios = omissos(q, c);
        break;
    case TipoCarta::Recusados:
        destinatarios = recusados(q, c);
        break;
    case TipoCarta::Quedas:
        destinatarios = quedas(dm, q, c, pedido.maximo);
        break;
    }
    if (destinatarios.isEmpty())
        throw OrbelError(QStringLiteral("Não há %1 no município %2: nenhuma carta foi gerada.")
                             .arg(nomeDoTipo(pedido.tipo), c.NomeMunicipio));
    const QHash<QString, Cadastro> cadastro = leCadastro(q, c.CodigoMunicipio);

    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    const QDate hoje = QDate::currentDate();
    const QDate resposta = pedido.dataResposta.isValid() ? pedido.dataResposta : hoje.addDays(15);
    const QHash<QString, QString> comuns{
        {QStringLiteral("ANO_BASE"), c.AnoBase},
        {QStringLiteral("MUNICIPIO"), c.NomeMunicipio},
        {QStringLiteral("INDICE"),
         pedido.indice == u'D' ? QStringLiteral("definitivo") : QStringLiteral("provisório")},
        {QStringLiteral("DATA"), brasil.toString(hoje, QStringLiteral("d 'de' MMMM 'de' yyyy"))},
        {QStringLiteral("DATA_RESPOSTA"), Formatacao::data(resposta)}};

    const QStringList campos = CamposCarta();
    QVector<QStringList> cartas;
    ResultadoCartas resultado;
    for (const Destinatario &d : std::as_const(destinatarios)) {
        const Cadastro ficha = cadastro.value(d.ie);
        cartas.append(valores({d, ficha, comuns}));
        resultado.ies << d.ie;
    }
    resultado.cartas = int(cartas.size());

    resultado.paginas =
        monta(QStringLiteral("Cartas - ") + nomeDoTipo(pedido.tipo) + QStringLiteral(" - ") + c.NomeMunicipio,
              modelo, cartas, campos);

    // both files made whole beside their places and renamed in at the end: a failure on the way
    // leaves neither changed
    const QString pdfTemp = temporarioDe(pedido.arquivoPdf);
    const QString csvTemp = pedido.arquivoCsv.isEmpty() ? QString() : temporarioDe(pedido.arquivoCsv);
    struct Limpa {
        QStringList arquivos;
        ~Limpa()
        {
            for (const QString &a : arquivos)
                if (!a.isEmpty())
                    QFile::remove(a);
        }
    } limpa{{pdfTemp, csvTemp}};
    GravaPdf(resultado.paginas, pdfTemp);
    if (!csvTemp.isEmpty()) {
        // quoted: a name holding ";" must stay one cell of the mail merge
        QVector<QVariantList> linhas;
        for (const QStringList &v : std::as_const(cartas))
            linhas.append(QVariantList(v.cbegin(), v.cend()));
        CursorMemoria dados(campos, linhas);
        GravaArquivoCsv(dados, csvTemp, true);
    }
    for (const auto &[temp, destino] :
         {std::pair(pdfTemp, pedido.arquivoPdf), std::pair(csvTemp, pedido.arquivoCsv)}) {
        QString erro;
        if (!temp.isEmpty() && !SubstituiArquivo(temp, destino, &erro))
            throw OrbelError(naoGravou(destino));
    }
    return resultado;
}
