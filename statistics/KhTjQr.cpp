/*
 * Base of the assessment statistics reports. The constructor sets up the page, the body font and
 * the two record sets, and SetParams stores the window's inputs as criteria. Subclasses lay out
 * their bands with the Add helpers and open their statements in BuildQueries. OpenWithCriteria
 * binds the criteria's parameters, and FollowMaster filters the detail set to the current master
 * row before each sub-detail block. AddNumAndAver computes counts and shares at print time from
 * m_counts and the stored total.
 */
#include "statistics/KhTjQr.h"

#include "storage/RecordSet.h"
#include "widgets/PreviewHandler.h"

#include <QPrinter>

TQrKhTj::TQrKhTj(TConnection &cnn, QObject *parent)
    : TReport(parent), m_cnn(cnn)
{
    PageSetup().paper = QPageSize::A4;
    PageSetup().orientation = QPageLayout::Portrait;
    PageSetup().marginsMm = QMarginsF(10, 10, 10, 10);
    SetFont(ReportFont(QStringLiteral("宋体"), 10));
    // Both record sets are children of the report. QryMain is the data set the detail band walks,
    // and QryDetail feeds the sub-detail band once FollowMaster links it.
    QryMain = new TRecordSet(&cnn, this);
    QryMain->setObjectName(QStringLiteral("QryMain"));
    QryDetail = new TRecordSet(&cnn, this);
    QryDetail->setObjectName(QStringLiteral("QryDetail"));
    SetDataSet(QryMain);
}

TQrKhTj::~TQrKhTj() = default;

void TQrKhTj::SetParams(const QString &type, int total, quint16 year, quint16 month, bool dateOn)
{
    m_criteria.type = type;
    m_criteria.year = year;
    m_criteria.month = month;
    m_criteria.dateOn = dateOn;
    m_total = total;
}

QPrinter &TQrKhTj::Printer()
{
    // The printer is created on first use in high resolution and then reused, so settings made on
    // it stay for the next preview.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

void TQrKhTj::Preview()
{
    ShowPreview(*this, Printer());
}

QFont TQrKhTj::TitleFont()
{
    return ReportFont(QStringLiteral("隶书"), 16, true);
}

TReportElement *TQrKhTj::AddCaption(TReportBand *band, const QString &text, double leftMm, double topMm,
                                    const QFont &font)
{
    TReportElement *e = band->AddLabel(text, mm(leftMm), mm(topMm));
    // A default-constructed QFont means no font was given, and the element's font is then left
    // untouched.
    if (font != QFont())
        e->SetFont(font);
    // AutoSize together with FitToText makes the label's box follow its text, so captions take no
    // width argument.
    e->AutoSize = true;
    e->FitToText();
    return e;
}

TReportElement *TQrKhTj::AddField(TReportBand *band, const QString &field, double leftMm, double topMm, double widthMm)
{
    TReportElement *e = band->AddDataField(field, mm(leftMm), mm(topMm), mm(widthMm));
    e->setObjectName(field);
    // Only the price field gets a display format: thousands separators and up to three decimals.
    if (field.compare(QLatin1String("F_price"), Qt::CaseInsensitive) == 0)
        e->DisplayFormat = QStringLiteral(",0.###");
    return e;
}

void TQrKhTj::AddPrintDateLabel(TReportBand *band)
{
    // The label starts at 148.4 mm and is 36 mm wide, so it ends at 184.4 mm.
    qrlPrintDate = band->AddLabel(QString(), mm(148.4), mm(2.1), mm(36.0));
    qrlPrintDate->setObjectName(QStringLiteral("qrlPrintDate"));
    qrlPrintDate->Alignment = Qt::AlignRight | Qt::AlignVCenter;
    qrlPrintDate->Clip = false;   // a longer date grows to the left
}

void TQrKhTj::SetPrintDate(const QDate &date)
{
    // Reports that never called AddPrintDateLabel have a null label, and the date is ignored for
    // them.
    if (qrlPrintDate)
        qrlPrintDate->Text = PrintDateText(date);
}

void TQrKhTj::AddNumAndAver(TReportBand *band, double numLeftMm, double numWidthMm, double averLeftMm,
                            double averWidthMm)
{
    // The group is read from the row being printed, so each block counts its own master row's
    // F_Name. Both expressions run at print time, after BuildQueries has filled m_counts.
    auto group = [](const TReportContext &c) { return c.Value(QStringLiteral("F_Name")).toString(); };
    TReportElement *num = band->AddExpression([this, group](const TReportContext &c) { return QString::number(Num(group(c))); },
                                              mm(numLeftMm), mm(1.3), mm(numWidthMm));
    num->setObjectName(QStringLiteral("Num"));
    TReportElement *aver = band->AddExpression(
        [this, group](const TReportContext &c) { return ShareText(Num(group(c)), Total()); }, mm(averLeftMm), mm(1.3),
        mm(averWidthMm));
    aver->setObjectName(QStringLiteral("Aver"));
}

void TQrKhTj::OpenWithCriteria(TRecordSet *rs, const QString &sql)
{
    // The set is closed first, so the new SQL and parameters take effect on a fresh Open.
    // Parameters are bound on the statement that was just set.
    rs->Close();
    rs->SetSQL(sql);
    const TParams params = m_criteria.Params();
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        rs->SetParam(it.key(), it.value());
    rs->Open();
}

void TQrKhTj::FollowMaster(const QString &detailField, const QString &masterField)
{
    SubDetailBand->DataSet = QryDetail;
    // This runs before each master row's sub-detail rows. The detail set, read once, is filtered
    // to the rows whose detail column equals the master's value, so no statement is issued per
    // master row.
    SubDetailBand->BeforeRows = [this, detailField, masterField](int masterRow) {
        QryDetail->SetFilter(TRecordSet::FieldEquals(detailField, QryMain->Value(masterRow, masterField)));
        QryDetail->SetFiltered(true);
    };
}

QString PrintDateText(const QDate &date)
{
    return QStringLiteral("打印日期：") + date.toString(QStringLiteral("yyyy-MM-dd"));
}
