object LexLaTeX: TLibSyntAnalyzer
  Formats = <
    item
      DisplayName = 'Default'
      Font.Color = clBlack
    end
    item
      DisplayName = 'Comment'
      Font.Color = clGreen
      Font.Style = [fsItalic]
    end
    item
      DisplayName = 'String'
      Font.Color = clBlue
    end
    item
      DisplayName = 'Number'
      Font.Color = clTeal
    end
    item
      DisplayName = 'Keyword'
      Font.Color = clNavy
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Symbol'
      Font.Color = clMaroon
    end
    item
      DisplayName = 'Identifier'
      Font.Color = clBlack
    end
    item
      DisplayName = 'Command'
      Font.Color = clNavy
    end
    item
      DisplayName = 'Math'
      Font.Color = clPurple
    end
    item
      DisplayName = 'Verbatim'
      Font.Color = clGray
    end
    item
      DisplayName = 'Bracket match'
      Font.Color = clNone
      Font.Style = [fsBold]
      BgColor = clSkyBlue
    end
    item
      DisplayName = 'Marked block'
      Font.Color = clHighlightText
      BgColor = clHighlight
      FormatType = ftColor
    end
    item
      DisplayName = 'Search match'
      Font.Color = clBlack
      BgColor = clYellow
      FormatType = ftColor
    end
    item
      DisplayName = 'Current line'
      BgColor = clCream
      FormatType = ftBackGround
    end
    item
      DisplayName = 'Collapse mark'
      Font.Color = clGray
      FormatType = ftColor
      BorderTypeLeft = blSolid
      BorderColorLeft = clGray
      BorderTypeTop = blSolid
      BorderColorTop = clGray
      BorderTypeRight = blSolid
      BorderColorRight = clGray
      BorderTypeBottom = blSolid
      BorderColorBottom = clGray
    end>
  TokenRules = <
    item
      DisplayName = 'symbol'
      StyleName = 'Symbol'
      TokenType = 3
      Expression = '[{}\[\]&~^_\#()]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'word'
      StyleName = 'Default'
      TokenType = 2
      Expression = '(?r)[^\W\d_]+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'number'
      StyleName = 'Number'
      TokenType = 6
      Expression = '\d*\.?\d+(pt|mm|cm|in|em|ex|bp|pc|sp|dd|cc|mu)?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '%[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'verbatim'
      StyleName = 'Verbatim'
      TokenType = 13
      Expression =
        '\\begin\s*\{(verbatim\*?|Verbatim\*?|BVerbatim|lstlisting|mi' +
        'nted|comment|alltt|filecontents\*?)\}(?s).*?(\\end\s*\{\1\}|' +
        '\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'verb'
      StyleName = 'Verbatim'
      TokenType = 13
      Expression = '\\verb\*?([^a-z\s*])[^\r\n]*?(\1|$)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'display math'
      StyleName = 'Math'
      TokenType = 12
      Expression =
        '\$\$(?s).*?(\$\$|\Z) | \\\[(?s).*?(\\\]|\Z) | \\\((?s).*?(\\\)' +
        '|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'math'
      StyleName = 'Math'
      TokenType = 12
      Expression = '\$([^$\\\r\n]|\\[\s\S]|\r?\n(?![\t\x20]*(\r?\n|$)))*\$?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'command'
      StyleName = 'Command'
      TokenType = 10
      Expression = '\\([a-z@]+\*?|[\s\S])'
      ColumnFrom = 0
      ColumnTo = 0
    end>
  BlockRules = <
    item
      DisplayName = 'Structure commands'
      StyleName = 'Keyword'
      BlockType = btTagDetect
      ConditionList = <
        item
          TagList.Strings = (
            '\DeclareRobustCommand'
            '\NeedsTeXFormat'
            '\ProvidesClass'
            '\ProvidesPackage'
            '\RequirePackage'
            '\appendix'
            '\author'
            '\backmatter'
            '\begin'
            '\bibliography'
            '\bibliographystyle'
            '\caption'
            '\chapter'
            '\chapter*'
            '\cite'
            '\clearpage'
            '\date'
            '\def'
            '\documentclass'
            '\edef'
            '\else'
            '\end'
            '\eqref'
            '\fi'
            '\footnote'
            '\frontmatter'
            '\gdef'
            '\if'
            '\ifdim'
            '\ifnum'
            '\ifx'
            '\include'
            '\includeonly'
            '\input'
            '\item'
            '\label'
            '\let'
            '\mainmatter'
            '\makeatletter'
            '\makeatother'
            '\maketitle'
            '\newcommand'
            '\newenvironment'
            '\newpage'
            '\pageref'
            '\paragraph'
            '\paragraph*'
            '\part'
            '\part*'
            '\providecommand'
            '\ref'
            '\renewcommand'
            '\renewenvironment'
            '\section'
            '\section*'
            '\subparagraph'
            '\subparagraph*'
            '\subsection'
            '\subsection*'
            '\subsubsection'
            '\subsubsection*'
            '\tableofcontents'
            '\title'
            '\usepackage'
            '\xdef')
          TokenTypes = 1024
        end>
      HighlightPos = cpAny
      TokenType = -1
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Verbatim block'
      ConditionList = <
        item
          TagList.Strings = (
            '.*\r?\n')
          CondType = tcMask
          TokenTypes = 8192
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '%s0~1 ...'
      NoEndRule = True
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Paragraph document end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'document')
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\end')
          TokenTypes = 1024
        end>
      BlockOffset = 3
      BlockEnd = 'Paragraph'
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Paragraph end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '\part'
            '\part*'
            '\chapter'
            '\chapter*'
            '\section'
            '\section*'
            '\subsection'
            '\subsection*'
            '\subsubsection'
            '\subsubsection*'
            '\paragraph'
            '\paragraph*')
          TokenTypes = 1024
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Subsubsection document end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'document')
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\end')
          TokenTypes = 1024
        end>
      BlockOffset = 3
      BlockEnd = 'Subsubsection'
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Subsubsection end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '\part'
            '\part*'
            '\chapter'
            '\chapter*'
            '\section'
            '\section*'
            '\subsection'
            '\subsection*'
            '\subsubsection'
            '\subsubsection*')
          TokenTypes = 1024
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Subsection document end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'document')
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\end')
          TokenTypes = 1024
        end>
      BlockOffset = 3
      BlockEnd = 'Subsection'
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Subsection end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '\part'
            '\part*'
            '\chapter'
            '\chapter*'
            '\section'
            '\section*'
            '\subsection'
            '\subsection*')
          TokenTypes = 1024
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Section document end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'document')
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\end')
          TokenTypes = 1024
        end>
      BlockOffset = 3
      BlockEnd = 'Section'
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Section end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '\part'
            '\part*'
            '\chapter'
            '\chapter*'
            '\section'
            '\section*')
          TokenTypes = 1024
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Chapter document end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'document')
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\end')
          TokenTypes = 1024
        end>
      BlockOffset = 3
      BlockEnd = 'Chapter'
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Chapter end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '\part'
            '\part*'
            '\chapter'
            '\chapter*')
          TokenTypes = 1024
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Part document end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            'document')
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\end')
          TokenTypes = 1024
        end>
      BlockOffset = 3
      BlockEnd = 'Part'
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Part end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '\part'
            '\part*')
          TokenTypes = 1024
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Part'
      StyleName = 'Bracket match'
      ConditionList = <
        item
        end
        item
          TagList.Strings = (
            '['
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\part'
            '\part*')
          TokenTypes = 1024
        end>
      IdentIndex = -2
      BlockEnd = 'Part end'
      EndOfTextClose = True
      NameFmt = '%s0~s[}]~12'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%s0~s[}]~12 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Chapter'
      StyleName = 'Bracket match'
      ConditionList = <
        item
        end
        item
          TagList.Strings = (
            '['
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\chapter'
            '\chapter*')
          TokenTypes = 1024
        end>
      IdentIndex = -2
      BlockEnd = 'Chapter end'
      EndOfTextClose = True
      NameFmt = '%s0~s[}]~12'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%s0~s[}]~12 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Section'
      StyleName = 'Bracket match'
      ConditionList = <
        item
        end
        item
          TagList.Strings = (
            '['
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\section'
            '\section*')
          TokenTypes = 1024
        end>
      IdentIndex = -2
      BlockEnd = 'Section end'
      EndOfTextClose = True
      NameFmt = '%s0~s[}]~12'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%s0~s[}]~12 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Subsection'
      StyleName = 'Bracket match'
      ConditionList = <
        item
        end
        item
          TagList.Strings = (
            '['
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\subsection'
            '\subsection*')
          TokenTypes = 1024
        end>
      IdentIndex = -2
      BlockEnd = 'Subsection end'
      EndOfTextClose = True
      NameFmt = '%s0~s[}]~12'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%s0~s[}]~12 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Subsubsection'
      StyleName = 'Bracket match'
      ConditionList = <
        item
        end
        item
          TagList.Strings = (
            '['
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\subsubsection'
            '\subsubsection*')
          TokenTypes = 1024
        end>
      IdentIndex = -2
      BlockEnd = 'Subsubsection end'
      EndOfTextClose = True
      NameFmt = '%s0~s[}]~12'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%s0~s[}]~12 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Paragraph'
      StyleName = 'Bracket match'
      ConditionList = <
        item
        end
        item
          TagList.Strings = (
            '['
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\paragraph'
            '\paragraph*')
          TokenTypes = 1024
        end>
      IdentIndex = -2
      BlockEnd = 'Paragraph end'
      EndOfTextClose = True
      NameFmt = '%s0~s[}]~12'
      RefToCondEnd = True
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '%s0~s[}]~12 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Environment'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\begin')
          TokenTypes = 1024
        end>
      BlockOffset = 2
      BlockEnd = 'Environment end'
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      DrawStaple = True
      CollapseFmt = '\begin{%s-2} ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Environment end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TokenTypes = 4
        end
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end
        item
          TagList.Strings = (
            '\end')
          TokenTypes = 1024
        end>
      SameIdent = True
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Braces'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '{')
          TokenTypes = 8
        end>
      BlockEnd = 'Braces end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Braces end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '}')
          TokenTypes = 8
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Brackets'
      StyleName = 'Bracket match'
      ConditionList = <
        item
          TagList.Strings = (
            '[')
          TokenTypes = 8
        end>
      BlockEnd = 'Brackets end'
      NotCollapsed = True
      DisplayInTree = False
      DynHighlight = dhBound
      HighlightPos = cpBound
      IgnoreAsParent = True
    end
    item
      DisplayName = 'Brackets end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            ']')
          TokenTypes = 8
        end>
      HighlightPos = cpAny
      IgnoreAsParent = False
    end>
  CodeTemplates = <
    item
      Name = 'begin'
      Description = 'environment'
      Code.Strings = (
        '\begin{|}'
        '\end{}')
    end
    item
      Name = 'itemize'
      Description = 'bulleted list'
      Code.Strings = (
        '\begin{itemize}'
        '  \item |'
        '\end{itemize}')
    end
    item
      Name = 'enumerate'
      Description = 'numbered list'
      Code.Strings = (
        '\begin{enumerate}'
        '  \item |'
        '\end{enumerate}')
    end
    item
      Name = 'figure'
      Description = 'figure'
      Code.Strings = (
        '\begin{figure}[htbp]'
        '  \centering'
        '  \includegraphics{|}'
        '  \caption{}'
        '  \label{fig:}'
        '\end{figure}')
    end
    item
      Name = 'sec'
      Description = 'section'
      Code.Strings = (
        '\section{|}'
        '\label{sec:}')
    end
    item
      Name = 'doc'
      Description = 'document skeleton'
      Code.Strings = (
        '\documentclass{article}'
        '\begin{document}'
        '|'
        '\end{document}')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '% Sample LaTeX document'
    '\documentclass[11pt]{article}'
    '\usepackage{amsmath}'
    '\begin{document}'
    '\section{Introduction}'
    'Text with \emph{emphasis}, inline math $a^2 + b^2 = c^2$ and 50\%.'
    '\begin{equation}'
    '  E = mc^2 \label{eq:energy}'
    '\end{equation}'
    '\subsection*{Details}'
    '\begin{verbatim}'
    'raw \text $ not math'
    '\end{verbatim}'
    '\end{document}')
  TokenTypeNames.Strings = (
    'Unknown'
    'Comment'
    'Identifier'
    'Symbol'
    'String'
    'Integer const'
    'Float const'
    'Hex const'
    'Char const'
    'Preprocessor'
    'Command'
    'Keyword'
    'Math'
    'Verbatim')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'tex sty cls ltx dtx'
  LexerName = 'Text::LaTeX'
  Notes.Strings = (
    'Commands are tokens of type 10; the structural ones get the keyword style.'
    'Verbatim-like environments and \verb are single tokens, so nothing inside them is'
    'taken for a command or math. Inline math ends at a blank line when unterminated.'
    'Environments fold from \begin to the \end with the same name; headings fold up to'
    'the next heading of the same or a higher level, or to \end{document}.')
  LineComment = '%'
  Charset = DEFAULT_CHARSET
end
