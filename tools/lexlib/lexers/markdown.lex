object LexMarkdown: TLibSyntAnalyzer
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
      DisplayName = 'Heading'
      Font.Color = clNavy
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Code'
      Font.Color = clMaroon
      BgColor = 16053492
    end
    item
      DisplayName = 'Link'
      Font.Color = clBlue
      Font.Style = [fsUnderline]
    end
    item
      DisplayName = 'Bold'
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Italic'
      Font.Style = [fsItalic]
    end
    item
      DisplayName = 'Quote'
      Font.Color = clGray
    end
    item
      DisplayName = 'List'
      Font.Color = clPurple
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Tag'
      Font.Color = clTeal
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
      DisplayName = 'code block'
      StyleName = 'Code'
      TokenType = 14
      Expression =
        '(?<=^\x20{0,3})(`{3,}|~{3,})[^\r\n]*$(?s).*?(^\x20{0,3}\1[`~' +
        ']*[\x20\t]*$|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '<!--(?s).*?(-->|\Z)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'heading'
      StyleName = 'Heading'
      TokenType = 12
      Expression = '(?<=^\x20{0,3})\#{1,6}(?=[\x20\t]|$)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'heading text'
      StyleName = 'Heading'
      TokenType = 13
      Expression = '(?<=^\x20{0,3}\#{1,6}[\x20\t]+)[^\r\n]+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'heading underline'
      StyleName = 'Heading'
      TokenType = 3
      Expression = '(?<=^\x20{0,3})=+[\x20\t]*$'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'rule'
      StyleName = 'Symbol'
      TokenType = 3
      Expression = '(?<=^\x20{0,3})([-*_])([\x20\t]*\1){2,}[\x20\t]*$'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'quote'
      StyleName = 'Quote'
      TokenType = 3
      Expression = '(?<=^[\x20\t>]*)>'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'list'
      StyleName = 'List'
      TokenType = 3
      Expression = '(?<=^[\x20\t]*)([-*+]|\d{1,9}[.)])(?=[\x20\t])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'link definition'
      StyleName = 'Link'
      TokenType = 15
      Expression = '(?<=^\x20{0,3})\[[^\]\r\n]+\]:[\x20\t]*\S+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'escape'
      StyleName = 'Symbol'
      TokenType = 3
      Expression = '\\[!-/:-@\[-`{-~]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'code'
      StyleName = 'Code'
      TokenType = 11
      Expression = '(`+)[^\r\n]*?\1(?!`)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'link'
      StyleName = 'Link'
      TokenType = 15
      Expression =
        '!?\[([^\[\]\r\n]|\[[^\]\r\n]*\])*\](\([^)\r\n]*\)|\[[^\]\r\n' +
        ']*\])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'link 2'
      StyleName = 'Link'
      TokenType = 15
      Expression =
        '<(https?|ftp|mailto):[^>\s]*> | (https?|ftp)://[^\s<>()]*[^\' +
        's<>().,;:!?"'#39']'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'tag'
      StyleName = 'Tag'
      TokenType = 16
      Expression = '</?[a-z][\w\-]*([^>"'#39']|"[^"]*"|'#39'[^'#39']*'#39')*>'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'entity'
      StyleName = 'Tag'
      TokenType = 16
      Expression = '&(\#\d+|\#x\h+|[a-z]\w*);'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'bold'
      StyleName = 'Bold'
      TokenType = 0
      Expression =
        '\*\*(?=\S)[^\r\n]*?(?<=\S)\*\* | (?<!\w)__(?=\S)[^\r\n]*?(?<' +
        '=\S)__(?!\w)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'italic'
      StyleName = 'Italic'
      TokenType = 0
      Expression =
        '\*(?=[^\s*])[^*\r\n]*?(?<=\S)\* | (?<!\w)_(?=[^\s_])[^_\r\n]' +
        '*?(?<=\S)_(?!\w)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'table'
      StyleName = 'Symbol'
      TokenType = 3
      Expression = '\|'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'word'
      StyleName = 'Default'
      TokenType = 2
      Expression = '\w+'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'text'
      StyleName = 'Default'
      TokenType = 0
      Expression = '[^\s\w]'
      ColumnFrom = 0
      ColumnTo = 0
    end>
  BlockRules = <
    item
      DisplayName = 'Heading 6 end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '#'
            '##'
            '###'
            '####'
            '#####'
            '######')
          TokenTypes = 4096
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Heading 5 end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '#'
            '##'
            '###'
            '####'
            '#####')
          TokenTypes = 4096
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Heading 4 end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '#'
            '##'
            '###'
            '####')
          TokenTypes = 4096
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Heading 3 end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '#'
            '##'
            '###')
          TokenTypes = 4096
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Heading 2 end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '#'
            '##')
          TokenTypes = 4096
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Heading 1 end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TagList.Strings = (
            '#')
          TokenTypes = 4096
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Heading 1'
      ConditionList = <
        item
          TagList.Strings = (
            '#')
          TokenTypes = 4096
        end>
      IdentIndex = -1
      BlockEnd = 'Heading 1 end'
      EndOfTextClose = True
      HighlightPos = cpAny
      CollapseFmt = '%sz0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Heading 2'
      ConditionList = <
        item
          TagList.Strings = (
            '##')
          TokenTypes = 4096
        end>
      IdentIndex = -1
      BlockEnd = 'Heading 2 end'
      EndOfTextClose = True
      HighlightPos = cpAny
      CollapseFmt = '%sz0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Heading 3'
      ConditionList = <
        item
          TagList.Strings = (
            '###')
          TokenTypes = 4096
        end>
      IdentIndex = -1
      BlockEnd = 'Heading 3 end'
      EndOfTextClose = True
      HighlightPos = cpAny
      CollapseFmt = '%sz0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Heading 4'
      ConditionList = <
        item
          TagList.Strings = (
            '####')
          TokenTypes = 4096
        end>
      IdentIndex = -1
      BlockEnd = 'Heading 4 end'
      EndOfTextClose = True
      HighlightPos = cpAny
      CollapseFmt = '%sz0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Heading 5'
      ConditionList = <
        item
          TagList.Strings = (
            '#####')
          TokenTypes = 4096
        end>
      IdentIndex = -1
      BlockEnd = 'Heading 5 end'
      EndOfTextClose = True
      HighlightPos = cpAny
      CollapseFmt = '%sz0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Heading 6'
      ConditionList = <
        item
          TagList.Strings = (
            '######')
          TokenTypes = 4096
        end>
      IdentIndex = -1
      BlockEnd = 'Heading 6 end'
      EndOfTextClose = True
      HighlightPos = cpAny
      CollapseFmt = '%sz0 ...'
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Multi-line token'
      ConditionList = <
        item
          TokenTypes = 16386
        end>
      DisplayInTree = False
      HighlightPos = cpAny
      CollapseFmt = '%sz0 ...'
      NoEndRule = True
      IgnoreAsParent = False
    end>
  CodeTemplates = <
    item
      Name = 'code'
      Description = 'fenced code block'
      Code.Strings = (
        '```|'
        '```')
    end
    item
      Name = 'link'
      Description = 'inline link'
      Code.Strings = (
        '[|](https://)')
    end
    item
      Name = 'table'
      Description = 'table'
      Code.Strings = (
        '| | |'
        '|---|---|'
        '| | |')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '# Taldrix'
    ''
    'A *sample* document with **bold** text, `inline code` and a'
    '[link](https://example.org).'
    ''
    '## Lists'
    ''
    '- first item'
    '1. numbered item'
    ''
    '> A quotation.'
    ''
    '```sh'
    'echo "fenced code"'
    '```'
    ''
    '## Table'
    ''
    '| a | b |'
    '|---|---|'
    '<!-- a comment -->')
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
    'Keyword'
    'Code'
    'Heading'
    'Heading text'
    'Code block'
    'Link'
    'Tag')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'md markdown'
  LexerName = 'Text::Markdown'
  Notes.Strings = (
    'Headings fold up to the next heading of the same or a higher level: the end rules'
    '(one per level, before the start rules) close the open ranges of lower levels at'
    'the token before the new heading. Tree names are the heading texts.'
    'Fenced code blocks and HTML comments are single tokens; an unterminated fence runs'
    'to the text end. Words are identifiers (type 2).')
  Charset = DEFAULT_CHARSET
end
