/*
 * Evaluates the bracketed expressions of report text. SplitText cuts a text into literal and
 * [expression] parts, and ExpandText evaluates each expression through a fresh Parser and formats
 * its value with ApplyDisplayFormat. Parser tokenizes the whole expression in its constructor,
 * then evaluates while it parses by recursive descent, from Additive through Multiplicative and
 * Unary to Primary, building no tree. Fields, variables and registered functions are read through
 * the ExpressionContext. Each failure surfaces as an ExpressionError, which ExpandText prefixes
 * with the expression text.
 */
#include "report/Expression.h"

#include "report/DisplayFormat.h"

#include <QLocale>
#include <cmath>

namespace {

// number is set only for Number tokens. String comes from single quotes and Quoted from double
// quotes; the parser treats both as text.
struct Token {
    enum Type { End, Number, String, Quoted, Ident, Punct };
    Type type = End;
    QString text;
    double number = 0;
};

QString Tr(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Holds the token list and a cursor pos_ into it. Run never resets the cursor, so a Parser
// evaluates its expression once.
class Parser {
public:
    Parser(const QString &source, ExpressionContext &context)
        : source_(source)
        , context_(context)
    {
        Tokenize();
    }

    QVariant Run()
    {
        // A list holding only the End token means the source was empty or only whitespace.
        if (tokens_.size() == 1)
            throw ExpressionError(Tr("表达式为空"));
        const QVariant value = Additive();
        // A token left over after a complete expression is an error naming that token, so "1 2" is
        // rejected at "2".
        if (Peek().type != Token::End)
            throw ExpressionError(Tr("多余的内容：") + Peek().text);
        return value;
    }

private:
    static bool IsIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
    static bool IsIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

    void Tokenize()
    {
        const QString &s = source_;
        for (int i = 0; i < s.size();) {
            const QChar c = s[i];
            if (c.isSpace()) {
                ++i;
            } else if (c.isDigit() && c.unicode() < 128) {
                int j = i;
                while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
                    ++j;
                // A dot joins the number only when a digit follows. So "1.5" is one token, while
                // "1." gives the number 1 followed by a '.' punctuation token.
                if (j + 1 < s.size() && s[j] == u'.' && s[j + 1].isDigit()) {
                    ++j;
                    while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
                        ++j;
                }
                Token t{Token::Number, s.mid(i, j - i)};
                t.number = QLocale::c().toDouble(t.text);
                tokens_ << t;
                i = j;
            } else if (c == u'\'' || c == u'"') {
                // Pascal quoting: a doubled quote stands for one.
                QString text;
                int j = i + 1;
                // Example: 'it''s' yields the text it's. Reaching the end of the source before the
                // closing quote throws.
                for (;; ++j) {
                    if (j >= s.size())
                        throw ExpressionError(Tr("字符串缺少结束引号"));
                    if (s[j] == c) {
                        if (j + 1 < s.size() && s[j + 1] == c) {
                            text += c;
                            ++j;
                            continue;
                        }
                        break;
                    }
                    text += s[j];
                }
                tokens_ << Token{c == u'\'' ? Token::String : Token::Quoted, text};
                i = j + 1;
            } else if (IsIdentStart(c)) {
                int j = i + 1;
                while (j < s.size() && IsIdentPart(s[j]))
                    ++j;
                // One trailing '#' belongs to the name, which lets system variables such as Page#
                // be written directly.
                if (j < s.size() && s[j] == u'#')
                    ++j;
                tokens_ << Token{Token::Ident, s.mid(i, j - i)};
                i = j;
            } else if (QStringLiteral("()<>,.+-*/").contains(c)) {
                tokens_ << Token{Token::Punct, QString(c)};
                ++i;
            } else {
                throw ExpressionError(Tr("无法识别的字符：") + c);
            }
        }
        // Error messages show this End token's text when the input runs out.
        tokens_ << Token{Token::End, Tr("（结尾）")};
    }

    // Peek clamps to the final End token and Take never advances past it, so lookahead beyond the
    // input keeps returning End.
    const Token &Peek(int ahead = 0) const { return tokens_[qMin(pos_ + ahead, int(tokens_.size()) - 1)]; }
    Token Take()
    {
        Token t = Peek();
        if (pos_ < tokens_.size() - 1)
            ++pos_;
        return t;
    }
    bool IsPunct(const char *p, int ahead = 0) const
    {
        return Peek(ahead).type == Token::Punct && Peek(ahead).text == QLatin1String(p);
    }
    void Expect(const char *p)
    {
        if (!IsPunct(p))
            throw ExpressionError(Tr("应为 “") + QLatin1String(p) + Tr("”，却是 “") + Peek().text + Tr("”"));
        Take();
    }

    // Converts an operand with ValueToNumber, so numeric text such as '12' works in arithmetic,
    // while other text throws with the value in the message.
    static double Number(const QVariant &v)
    {
        if (const auto n = ValueToNumber(v))
            return *n;
        throw ExpressionError(Tr("无法把 '") + ValueToText(v) + Tr("' 转换为数字"));
    }
    static bool IsText(const QVariant &v) { return v.typeId() == QMetaType::QString; }

    // Nesting is bounded so that no template can exhaust the stack.
    struct Depth {
        // Counts active Additive and Unary calls in the shared depth_. The destructor gives the
        // count back when the call returns or unwinds.
        explicit Depth(int &depth)
            : depth_(depth)
        {
            if (++depth_ > 100)
                throw ExpressionError(Tr("表达式嵌套过深"));
        }
        ~Depth() { --depth_; }
        int &depth_;
    };

    QVariant Additive()
    {
        // Only Additive and Unary are guarded. Each parenthesis and each unary sign passes through
        // one of them, so both deep nesting and long sign chains like "----1" are bounded.
        // Multiplicative is only entered from Additive.
        const Depth guard(depth_);
        QVariant left = Multiplicative();
        while (IsPunct("+") || IsPunct("-")) {
            const bool plus = Take().text == u'+';
            const QVariant right = Multiplicative();
            // '+' concatenates when either side is a QString, so 'No.' + 5 gives "No.5" and '2' +
            // 3 gives "23", while '2' - 3 gives -1. Arithmetic results stay doubles and are not
            // passed through NumberValue.
            if (plus && (IsText(left) || IsText(right)))
                left = QString(ValueToText(left) + ValueToText(right));
            else
                left = plus ? Number(left) + Number(right) : Number(left) - Number(right);
        }
        return left;
    }

    QVariant Multiplicative()
    {
        QVariant left = Unary();
        while (IsPunct("*") || IsPunct("/")) {
            const bool times = Take().text == u'*';
            // The right operand is converted first. A divisor of exactly zero is rejected before
            // the left operand is converted.
            const double right = Number(Unary());
            if (!times && right == 0)
                throw ExpressionError(Tr("除数为零"));
            left = times ? Number(left) * right : Number(left) / right;
        }
        return left;
    }

    QVariant Unary()
    {
        const Depth guard(depth_);
        if (IsPunct("-")) {
            Take();
            // A sign forces a numeric result: -'5' gives -5, and -'a' throws.
            return NumberValue(-Number(Unary()));
        }
        if (IsPunct("+")) {
            Take();
            return NumberValue(Number(Unary()));
        }
        return Primary();
    }

    static QVariant NumberValue(double n)
    {
        // Whole numbers below 2147483647 in magnitude become int so they print without a fraction:
        // 3.0 becomes 3, while 2.5 and 3e9 stay double.
        if (std::floor(n) == n && std::fabs(n) < 2147483647.0)
            return int(n);
        return n;
    }

    QVariant Primary()
    {
        const Token t = Take();
        switch (t.type) {
        case Token::Number:
            return NumberValue(t.number);
        case Token::String:
        case Token::Quoted:
            return t.text;
        case Token::Punct:
            if (t.text == u'(') {
                const QVariant v = Additive();
                Expect(")");
                return v;
            }
            if (t.text == u'<') {
                // Angle brackets take the next token as the name and rule out a call. So
                // <ds."field"> names a field or a variable, and an unknown name inside them is an
                // error rather than a function call.
                const QVariant v = Reference(Take(), true);
                Expect(">");
                return v;
            }
            throw ExpressionError(Tr("意外的符号：") + t.text);
        case Token::Ident:
            return Reference(t, false);
        case Token::End:
            break;
        }
        throw ExpressionError(Tr("表达式不完整"));
    }

    // An identifier: a dataset field, a function call or a variable.
    QVariant Reference(const Token &name, bool inAngles)
    {
        if (name.type != Token::Ident)
            throw ExpressionError(Tr("应为名称，却是 “") + name.text + Tr("”"));
        // In the dataset.field form the field may be a name or text in either quote style, so
        // ds."Amount", ds.'Amount' and ds.Amount read the same field.
        if (IsPunct(".")) {
            Take();
            const Token field = Take();
            if (field.type != Token::Quoted && field.type != Token::Ident && field.type != Token::String)
                throw ExpressionError(Tr("数据集 ") + name.text + Tr(" 后应为字段名"));
            return context_.FieldValue(name.text, field.text);
        }
        if (!inAngles && IsPunct("(")) {
            Take();
            QVariantList args;
            // Arguments are full Additive expressions separated by commas. "f()" gives no
            // arguments, while a trailing comma as in "f(1,)" is rejected when Primary meets ")".
            if (!IsPunct(")")) {
                for (;;) {
                    args << Additive();
                    if (IsPunct(","))
                        Take();
                    else
                        break;
                }
            }
            Expect(")");
            return Call(name.text, args);
        }
        // Variables are looked up first as written, then without a trailing '#', so Page# finds a
        // variable registered as Page. Outside angles, a bare name that is no variable is tried as
        // a zero-argument call.
        QVariant value;
        QString variable = name.text;
        if (context_.Variable(variable, value))
            return value;
        if (variable.endsWith(u'#'))
            variable.chop(1);
        if (context_.Variable(variable, value))
            return value;
        if (!inAngles)
            return Call(name.text, {});
        throw ExpressionError(Tr("未知的变量：") + name.text);
    }

    static void Arity(const QString &name, const QVariantList &args, int count)
    {
        if (args.size() != count)
            throw ExpressionError(Tr("函数 %1 需要 %2 个参数，实际有 %3 个").arg(name).arg(count).arg(args.size()));
    }
    static QDateTime Date(const QVariant &v)
    {
        if (const auto d = ValueToDateTime(v))
            return *d;
        throw ExpressionError(Tr("无法把 '") + ValueToText(v) + Tr("' 转换为日期"));
    }
    static qint64 Integer(const QVariant &v)
    {
        const double n = Number(v);
        // Rejects fractions and magnitudes above 9e15. That limit stays below 2^53, where doubles
        // hold every integer exactly, so the qint64 cast loses nothing.
        if (std::floor(n) != n || std::fabs(n) > 9e15)
            throw ExpressionError(Tr("'") + ValueToText(v) + Tr("' 不是整数"));
        return qint64(n);
    }

    QVariant Call(const QString &name, const QVariantList &args)
    {
        // Names are matched case-insensitively, and these built-ins are checked before the
        // context, so a registered function of the same name never replaces them. Example:
        // inttostr(4.0) gives "4", and IntToStr(2.5) throws.
        const QString key = name.toUpper();
        if (key == QLatin1String("INTTOSTR")) {
            Arity(name, args, 1);
            return QString::number(Integer(args[0]));
        }
        if (key == QLatin1String("YEAROF") || key == QLatin1String("MONTHOF") || key == QLatin1String("DAYOF")) {
            Arity(name, args, 1);
            const QDate d = Date(args[0]).date();
            return key == QLatin1String("YEAROF") ? d.year() : key == QLatin1String("MONTHOF") ? d.month() : d.day();
        }
        if (key == QLatin1String("FORMATDATETIME")) {
            Arity(name, args, 2);
            // The format comes first and the date second: FormatDateTime('yyyy', '2012-10-05')
            // gives "2012".
            return FormatDateTimeText(ValueToText(args[0]), Date(args[1]));
        }
        if (key == QLatin1String("FORMATFLOAT")) {
            Arity(name, args, 2);
            return FormatFloatText(ValueToText(args[0]), Number(args[1]));
        }
        if (key == QLatin1String("FLOATTOSTR")) {
            Arity(name, args, 1);
            return ValueToText(Number(args[0]));
        }
        if (key == QLatin1String("STRTOINT")) {
            Arity(name, args, 1);
            return QVariant::fromValue(Integer(args[0]));
        }
        if (key == QLatin1String("STRTOFLOAT")) {
            Arity(name, args, 1);
            return Number(args[0]);
        }
        if (key == QLatin1String("TRIM")) {
            Arity(name, args, 1);
            return ValueToText(args[0]).trimmed();
        }
        QVariant result;
        // Only names that no built-in claims reach the registered functions. They are passed the
        // name as written, not the upper-cased key.
        if (context_.CallFunction(name, args, result))
            return result;
        throw ExpressionError(Tr("未知的函数或变量：") + name);
    }

    // source_ is a copy, but context_ is a reference, so the context must outlive the parser. pos_
    // indexes tokens_, and depth_ is shared with the Depth guards.
    QString source_;
    ExpressionContext &context_;
    QList<Token> tokens_;
    int pos_ = 0;
    int depth_ = 0;
};

// Splits text into literal parts and [expression] parts. Brackets inside quotes and
// nested brackets belong to the expression.
struct Part {
    // True for the text between brackets, without the brackets themselves; false for literal text
    // copied as written.
    bool expression;
    QString text;
};

// Example: "Total [Sum(1,2)] units" gives the literal "Total ", the expression "Sum(1,2)" and the
// literal " units". A ']' outside any expression stays literal.
QList<Part> SplitText(const QString &text)
{
    QList<Part> parts;
    QString literal;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != u'[') {
            literal += text[i];
            continue;
        }
        // The scan starts at the '[' itself, so depth is 1 right after it. Brackets inside quotes
        // are ignored, and only the ']' that brings depth back to zero ends the part.
        int depth = 0;
        QChar quote;
        int j = i;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            } else if (c == u'[') {
                ++depth;
            } else if (c == u']' && --depth == 0) {
                break;
            }
        }
        // An unmatched '[' throws, quoting the rest of the text from that bracket on.
        if (j >= text.size())
            throw ExpressionError(Tr("缺少 “]”：") + text.mid(i));
        if (!literal.isEmpty())
            parts << Part{false, literal};
        literal.clear();
        parts << Part{true, text.mid(i + 1, j - i - 1)};
        i = j;
    }
    if (!literal.isEmpty())
        parts << Part{false, literal};
    return parts;
}

} // namespace

// Each call builds a new Parser, so tokenizing errors come from its constructor and nothing
// carries over between expressions.
QVariant EvaluateExpression(const QString &expression, ExpressionContext &context)
{
    Parser parser(expression, context);
    return parser.Run();
}

QString ExpandText(const QString &text, const DisplayFormat &format, ExpressionContext &context)
{
    QString out;
    // Every expression in the text uses the same display format. If any expression throws, no
    // partial text is returned.
    for (const Part &part : SplitText(text)) {
        if (!part.expression) {
            out += part.text;
            continue;
        }
        try {
            out += ApplyDisplayFormat(format, EvaluateExpression(part.text, context));
        } catch (const ExpressionError &e) {
            throw ExpressionError(QStringLiteral("[%1]：%2").arg(part.text, e.Message()));
        } catch (const std::exception &e) {
            throw ExpressionError(QStringLiteral("[%1]：%2").arg(part.text, QString::fromUtf8(e.what())));
        }
    }
    return out;
}
