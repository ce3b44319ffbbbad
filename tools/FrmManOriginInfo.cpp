/*
 * A dialog that finds where something comes from, by one of three inputs, each on its own tab: a
 * postal or telephone area code, an identity card number, or a mobile number. The search button
 * and Enter in the input box, caught by an event filter, both run BitBtn1Click, which dispatches
 * on the current tab to LookupPostCode, LookupIdCard or LookupMobile. Area lookups fill a grid
 * through QryTable, while the other two write lines into read-only memos. Rejected input goes
 * through refuse, which clears the memo, shows a message and puts focus back in the input box. The
 * constructor checks once whether the data holds any postal codes and, if it holds none, shows a
 * note and changes the not-found message.
 */
#include "tools/FrmManOriginInfo.h"

#include "data/DataDm.h"
#include "widgets/ShowMsg.h"
#include "storage/SqlDialect.h"
#include "tools/IdCard.h"
#include "widgets/Caption.h"
#include "widgets/DBGrid.h"
#include "storage/RecordSet.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The index is clamped, so −1 (no current tab) gives the first prompt and anything above 2 gives
// the last.
const QString &pagePrompt(int page)
{
    static const QString prompts[3] = {QStringLiteral("请输入邮政编码："), QStringLiteral("请输入身份证号："),
                                       QStringLiteral("请输入手机卡号：")};
    return prompts[qBound(0, page, 2)];
}

// The memo is read-only but selectable, so results can be copied out of it.
QPlainTextEdit *makeMemo(const QString &name, const QString &accessibleName, QWidget *parent)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setAccessibleName(accessibleName);
    memo->setReadOnly(true);
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A font whose Chinese characters are twice as wide as a blank keeps the labels in line.
    QFont font = memo->font();
    // The families are tried in order, with the generic monospace family last and the style hint
    // as a further fallback.
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("WenQuanYi Zen Hei Mono"),
                      QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(12);
    memo->setFont(font);
    return memo;
}

// Only ASCII 0 to 9 pass. Empty text counts as all digits, so callers check the length first.
bool allAsciiDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

// Shown on the area tab when the data holds no postal codes.
const QString TFrmManOriginInfo::kNoPostCodesNote =
    QStringLiteral("说明：本版数据不含邮政编码，只能按电话区号查询所在地区（如 010、0755），请输入区号。");
const QString TFrmManOriginInfo::kNoPostCodesMessage =
    QStringLiteral("本版数据不含邮政编码，无法按邮政编码查询。\n请输入电话区号（如010、0755）查询所在地区。");

TFrmManOriginInfo::TFrmManOriginInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmManOriginInfo"));
    setWindowTitle(QStringLiteral("身份查询"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/16/find.png")));
    setSizeGripEnabled(false);

    // The bar at the top: prompt, input box and 搜索.
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFrameShape(QFrame::StyledPanel);
    Label1 = new QLabel(bar);
    Label1->setObjectName(QStringLiteral("Label1"));
    edtCode = new QLineEdit(bar);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    edtCode->setMinimumWidth(240);
    edtCode->setMaxLength(50);
    BitBtn1 = new QPushButton(QIcon(QStringLiteral(":/icons/16/find.png")), QStringLiteral("搜索"), bar);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter belongs to the input box; the button is no default button.
    BitBtn1->setAutoDefault(false);
    BitBtn1->setDefault(false);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(8, 6, 8, 6);
    barLayout->addWidget(Label1);
    barLayout->addWidget(edtCode, 1);
    barLayout->addWidget(BitBtn1);
    barLayout->addStretch(0);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFocusPolicy(Qt::TabFocus);

    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TabSheet1"));
    // The dialog owns the query. Without a data module, it is given no connection.
    QryTable = new TRecordSet(dmData ? &dmData->adoCnn : nullptr, this);
    QryTable->setObjectName(QStringLiteral("QryTable"));
    DBGridEh1 = new TDBGridEh(page1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setAccessibleName(QStringLiteral("地区列表"));
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    // Builds a read-only column with a centred title.
    auto column = [centred](const char *field, const QString &title, int width) {
        TGridColumn c;
        c.FieldName = QLatin1String(field);
        c.Title = title;
        c.Width = width;
        c.ReadOnly = true;
        c.TitleAlignment = centred;
        return c;
    };
    DBGridEh1->SetColumns({column("F_AreaCode", QStringLiteral("区号"), 70),
                           column("F_PostCode", QStringLiteral("邮编"), 90),
                           column("F_County", QStringLiteral("县市"), 180),
                           column("F_Province", QStringLiteral("省份"), 180)});
    // A null or blank postal code is shown as the placeholder text rather than left empty.
    DBGridEh1->SetDisplayRule(QStringLiteral("F_PostCode"), [](const QVariant &value) {
        const QString text = TRecordSet::ValueText(value).trimmed();
        return text.isEmpty() ? QStringLiteral("无邮编数据") : text;
    });
    DBGridEh1->SetDataSet(QryTable);
    // The reference data of this edition knows places by telephone area code only.
    m_noPostCodes = dmData && dmData->adoCnn.Connected()
        && dmData->GetFieldInt(QStringLiteral("select count(*) from PostCode where F_PostCode <> ''")) == 0;
    LabelNote = new QLabel(kNoPostCodesNote, page1);
    LabelNote->setObjectName(QStringLiteral("LabelNote"));
    LabelNote->setWordWrap(true);
    LabelNote->setStyleSheet(QStringLiteral("QLabel { color: #8a4b00; padding: 2px; }"));
    LabelNote->setVisible(m_noPostCodes);
    auto *page1Layout = new QVBoxLayout(page1);
    page1Layout->setContentsMargins(2, 2, 2, 2);
    page1Layout->addWidget(LabelNote);
    page1Layout->addWidget(DBGridEh1);

    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TabSheet2"));
    Memo1 = makeMemo(QStringLiteral("Memo1"), QStringLiteral("身份证号查询结果"), page2);
    auto *page2Layout = new QVBoxLayout(page2);
    page2Layout->setContentsMargins(2, 2, 2, 2);
    page2Layout->addWidget(Memo1);

    auto *page3 = new QWidget;
    page3->setObjectName(QStringLiteral("TabSheet3"));
    Memo2 = makeMemo(QStringLiteral("Memo2"), QStringLiteral("手机位置查询结果"), page3);
    auto *page3Layout = new QVBoxLayout(page3);
    page3Layout->setContentsMargins(2, 2, 2, 2);
    page3Layout->addWidget(Memo2);

    PageControl1->addTab(page1, QStringLiteral("邮政编码"));
    PageControl1->addTab(page2, QStringLiteral("身份证号"));
    PageControl1->addTab(page3, QStringLiteral("手机位置"));

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(StatusBar);
        StatusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        StatusPanels[i]->setFrameShape(QFrame::Panel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
        // The third panel gets stretch factor 1 and takes up the spare width.
        StatusBar->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    StatusPanels[0]->setMinimumWidth(120);
    StatusPanels[1]->setMinimumWidth(160);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(bar);
    auto *pages = new QVBoxLayout;
    pages->setContentsMargins(6, 0, 6, 0);
    pages->addWidget(PageControl1, 1);
    layout->addLayout(pages, 1);
    layout->addWidget(StatusBar);

    setTabOrder(edtCode, BitBtn1);
    setTabOrder(BitBtn1, PageControl1);
    // The filter lets Enter in the input box run the search.
    edtCode->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmManOriginInfo::BitBtn1Click);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFrmManOriginInfo::PageControl1Change);

    // The tabs were added before the connection was made, and index 0 is already current, so no
    // change signal fires. Calling the handler directly puts the first prompt in place.
    PageControl1->setCurrentIndex(0);
    PageControl1Change(0);
    edtCode->setFocus(Qt::OtherFocusReason);
    resize(640, 440);
}

// The dialog lives on the stack, runs modally, and is destroyed when exec returns.
void TFrmManOriginInfo::Execute(QWidget *owner, const QPoint &position)
{
    TFrmManOriginInfo form(owner);
    form.move(position);
    form.exec();
}

bool TFrmManOriginInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the main Return key and the keypad Enter search. Returning true consumes the key,
        // so the dialog does not handle it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BitBtn1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmManOriginInfo::PageControl1Change(int index)
{
    Label1->setText(pagePrompt(index));
    SetCaption(Label1, edtCode);
}

void TFrmManOriginInfo::BitBtn1Click()
{
    // An index of −1 (no current tab) falls through to default and does nothing.
    switch (PageControl1->currentIndex()) {
    case 0:
        LookupPostCode();
        break;
    case 1:
        LookupIdCard();
        break;
    case 2:
        LookupMobile();
        break;
    default:
        break;
    }
}

// Callers pass selectAll for input with wrong characters, so that the next typing replaces the
// whole entry.
void TFrmManOriginInfo::refuse(QPlainTextEdit *memo, const QString &message, bool selectAll)
{
    memo->clear();
    ShowMsg(message, 3);
    edtCode->setFocus(Qt::OtherFocusReason);
    if (selectAll)
        edtCode->selectAll();
}

void TFrmManOriginInfo::LookupPostCode()
{
    const QString code = edtCode->text().trimmed();
    if (code.isEmpty()) {
        ShowMsg(QStringLiteral("请输入要查询的邮政编码！!"), 0);
        edtCode->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The code is quoted as text. opened is false when the data module could not run the query.
    const bool opened = dmData->OpenSql(
        QStringLiteral("select * from PostCode Where F_AreaCode = ") + QuotedStr(code) + QStringLiteral(" "), QryTable);
    // The record count is written even when opening failed.
    StatusPanels[1]->setText(QStringLiteral("记录数：") + QString::number(QryTable->RecordCount()) + QStringLiteral("条"));
    if (!opened)
        return;   // the data module has said why
    if (QryTable->RecordCount() > 0)
        return;
    // A postal code (six digits, not an area code's leading 0) cannot be found in data that
    // holds none: say so rather than that the place does not exist.
    if (m_noPostCodes && !code.startsWith(QLatin1Char('0')))
        ShowMsg(kNoPostCodesMessage, 0);
    else
        ShowMsg(QStringLiteral("该地区不存在！"), 0);
}

void TFrmManOriginInfo::LookupIdCard()
{
    // The raw text is parsed, and each error maps to its own message through IdCardErrorText.
    const TIdCard card = ParseIdCard(edtCode->text());
    if (card.error != TIdCardError::None) {
        const bool selectAll = card.error == TIdCardError::Characters || card.error == TIdCardError::MonthNotNumber
            || card.error == TIdCardError::DayNotNumber;
        refuse(Memo1, IdCardErrorText(card.error), selectAll);
        return;
    }
    // The division codes are text: every comparison is with quoted text.
    QString place;
    // The candidate codes are tried in order, and the first with a non-blank county wins. If none
    // has one, place stays empty and is passed to IdCardLines as it is.
    for (const QString &code : IdCardPlaceCodes(card.areaCode)) {
        place = dmData->GetFieldStr(QStringLiteral("select F_County from EmpCard Where F_Code = ") + QuotedStr(code)
                                    + QStringLiteral(" "))
                    .trimmed();
        if (!place.isEmpty())
            break;
    }
    Memo1->clear();
    for (const QString &line : IdCardLines(card, place))
        Memo1->appendPlainText(line);
}

void TFrmManOriginInfo::LookupMobile()
{
    const QString s = edtCode->text().trimmed();
    if (s.size() != 11) {
        refuse(Memo2, QStringLiteral("输入的手机号码位数不对，应该是11位！"), false);
        return;
    }
    if (!allAsciiDigits(s)) {
        refuse(Memo2, QStringLiteral("对不起，你输入的手机号码中含有非数字字符，请检查！"), true);
        return;
    }
    // The first seven digits as a number (a leading zero is no octal sign, nor is it kept).
    const QString p = QString::number(s.left(7).toLongLong());
    // QryPub is the data module's shared query, so it is closed and given new SQL before each use.
    TRecordSet *q = dmData->QryPub;
    q->Close();
    q->SetSQL(QStringLiteral("select * from HandCard where F_Bcode <= ") + p + QStringLiteral(" And F_Ecode >= ") + p);
    q->Open();
    Memo2->clear();
    if (q->IsEmpty()) {
        Memo2->appendPlainText(QStringLiteral("手机地区:　未知地区"));
        return;
    }
    // Only the first matching range is shown when several match.
    q->First();
    Memo2->appendPlainText(QStringLiteral("手机地区:　") + q->AsString(QStringLiteral("F_Area")));
    Memo2->appendPlainText(QStringLiteral("手机城市:　") + q->AsString(QStringLiteral("F_City")));
    Memo2->appendPlainText(QStringLiteral("手机区号:　") + q->AsString(QStringLiteral("F_AreaCode")));
    Memo2->appendPlainText(QStringLiteral("手机类型:　") + q->AsString(QStringLiteral("F_HandCard")));
}
