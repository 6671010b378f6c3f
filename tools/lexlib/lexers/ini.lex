object LexINI: TLibSyntAnalyzer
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
      DisplayName = 'Section'
      Font.Color = clNavy
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Key'
      Font.Color = clMaroon
    end
    item
      DisplayName = 'Value'
      Font.Color = clBlue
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
      DisplayName = 'comment'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '(?<=^[\x20\t]*)[;\#!][^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'section'
      StyleName = 'Section'
      TokenType = 11
      Expression = '(?<=^[\x20\t]*)\[[^\]\r\n]*\]?'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'key'
      StyleName = 'Key'
      TokenType = 12
      Expression = '(?<=^[\x20\t]*)[^=:;\#!\[\s][^=:\r\n]*?(?=[\x20\t]*[=:])'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'assignment'
      StyleName = 'Symbol'
      TokenType = 3
      Expression = '[=:]'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'number'
      StyleName = 'Number'
      TokenType = 5
      Expression =
        '(?<=[=:][\x20\t]*)[-+]?(0x\h+|\d+(\.\d+)?(e[-+]?\d+)?)(?=[\x' +
        '20\t]*$)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'boolean'
      StyleName = 'Keyword'
      TokenType = 10
      Expression = '(?<=[=:][\x20\t]*)(true|false|yes|no|on|off)(?=[\x20\t]*$)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'string'
      StyleName = 'String'
      TokenType = 4
      Expression = '(?<=[=:][\x20\t]*)("[^"\r\n]*"|'#39'[^'#39'\r\n]*'#39')(?=[\x20\t]*$)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'value'
      StyleName = 'Value'
      TokenType = 4
      Expression = '(?<=[=:][\x20\t]*)[^\r\n\\]*(\\(\r\n|[\s\S])[^\r\n\\]*)*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'text'
      StyleName = 'Default'
      TokenType = 0
      Expression = '[^\r\n]+'
      ColumnFrom = 0
      ColumnTo = 0
    end>
  BlockRules = <
    item
      DisplayName = 'Section end'
      BlockType = btRangeEnd
      ConditionList = <
        item
          TokenTypes = 2048
        end>
      BlockOffset = 1
      HighlightPos = cpAny
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Section'
      ConditionList = <
        item
          TokenTypes = 2048
        end>
      BlockEnd = 'Section end'
      EndOfTextClose = True
      NameFmt = '%s0'
      HighlightPos = cpAny
      CollapseFmt = '%s0 ...'
      IgnoreAsParent = False
    end>
  CodeTemplates = <
    item
      Name = 'section'
      Description = 'new section'
      Code.Strings = (
        '[|]'
        'key=value')
    end>
  SubAnalyzers = <>
  SampleText.Strings = (
    '; Sample settings file'
    '[General]'
    'Name=Taldrix'
    'Version = 3.1'
    'Enabled=true'
    ''
    '# another kind of comment'
    '[Paths]'
    'data.dir=/usr/share/taldrix'
    'title = "Quoted value"'
    'long.value = first part \'
    '    second part')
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
    'Section'
    'Key')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'ini cfg conf properties desktop'
  LexerName = 'Text::INI'
  Notes.Strings = (
    'Line-oriented: comments, section headers and keys count only at the start of a'
    'line; everything after the first "=" or ":" of a line is its value.'
    'A section folds up to the token before the next section header.'
    'A backslash at the end of a value continues it on the next line (properties files).')
  LineComment = ';'
  Charset = DEFAULT_CHARSET
end
