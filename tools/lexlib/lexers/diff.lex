object LexDiff: TLibSyntAnalyzer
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
      DisplayName = 'Header'
      Font.Color = clNavy
      Font.Style = [fsBold]
    end
    item
      DisplayName = 'Hunk'
      Font.Color = clPurple
    end
    item
      DisplayName = 'Inserted'
      Font.Color = clGreen
      BgColor = 15794160
    end
    item
      DisplayName = 'Deleted'
      Font.Color = clMaroon
      BgColor = 15790335
    end
    item
      DisplayName = 'Changed'
      Font.Color = clOlive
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
      DisplayName = 'file header'
      StyleName = 'Header'
      TokenType = 11
      Expression = '^diff\x20[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'file header 2'
      StyleName = 'Header'
      TokenType = 11
      Expression =
        '(?<!^(diff\x20|index|new\x20file|deleted\x20file|old\x20mode' +
        '|new\x20mode|similarity|dissimilarity|rename\x20from|rename\' +
        'x20to|copy\x20from|copy\x20to|Binary\x20files|Only\x20in|GIT' +
        '\x20binary\x20patch)[^\r\n]*\r?\n)^(---|\*\*\*)\x20[^\r\n]*(' +
        '?=\r?\n(\+\+\+|---)\x20)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'header'
      StyleName = 'Header'
      TokenType = 16
      Expression = '^(---|\*\*\*)\x20[^\r\n]*(?=\r?\n(\+\+\+|---)\x20)'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'header 2'
      StyleName = 'Header'
      TokenType = 16
      Expression = '(?<=^---\x20[^\r\n]*\r?\n)\+\+\+\x20[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'header 3'
      StyleName = 'Header'
      TokenType = 16
      Expression = '(?<=^\*\*\*\x20[^\r\n]*\r?\n)---\x20[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'header 4'
      StyleName = 'Header'
      TokenType = 16
      Expression =
        '^(index|new\x20file|deleted\x20file|old\x20mode|new\x20mode|' +
        'similarity|dissimilarity|rename\x20from|rename\x20to|copy\x2' +
        '0from|copy\x20to|Binary\x20files|Only\x20in|GIT\x20binary\x2' +
        '0patch)\b[^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'hunk'
      StyleName = 'Hunk'
      TokenType = 12
      Expression =
        '^@@[^\r\n]* | ^\*{15}[\x20\t]*$ | ^\d+(,\d+)?[acd]\d+(,\d+)?' +
        '[\x20\t]*$'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'hunk range'
      StyleName = 'Hunk'
      TokenType = 16
      Expression =
        '^\*\*\*\x20\d+(,\d+)?\x20\*\*\*\*[\x20\t]*$ | ^---\x20\d+(,\' +
        'd+)?\x20----[\x20\t]*$'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'separator'
      StyleName = 'Hunk'
      TokenType = 3
      Expression = '^---[\x20\t]*$'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'inserted'
      StyleName = 'Inserted'
      TokenType = 13
      Expression = '^[+>][^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'deleted'
      StyleName = 'Deleted'
      TokenType = 14
      Expression = '^[-<][^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'changed'
      StyleName = 'Changed'
      TokenType = 15
      Expression = '^![^\r\n]*'
      ColumnFrom = 0
      ColumnTo = 0
    end
    item
      DisplayName = 'comment'
      StyleName = 'Comment'
      TokenType = 1
      Expression = '^\\[^\r\n]*'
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
      DisplayName = 'Hunk end'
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
      DisplayName = 'File'
      ConditionList = <
        item
          TokenTypes = 2048
        end>
      EndOfTextClose = True
      NameFmt = '%sz0'
      HighlightPos = cpAny
      CollapseFmt = '%sz0 ...'
      SelfClose = True
      IgnoreAsParent = False
    end
    item
      DisplayName = 'Hunk'
      ConditionList = <
        item
          TokenTypes = 4096
        end>
      BlockEnd = 'Hunk end'
      EndOfTextClose = True
      NameFmt = '%sz0'
      HighlightPos = cpAny
      CollapseFmt = '%sz0 ...'
      SelfClose = True
      IgnoreAsParent = False
    end>
  CodeTemplates = <>
  SubAnalyzers = <>
  SampleText.Strings = (
    'diff --git a/hello.c b/hello.c'
    'index 3b18e51..a9c4f2d 100644'
    '--- a/hello.c'
    '+++ b/hello.c'
    '@@ -1,5 +1,6 @@ int main(void)'
    ' #include <stdio.h>'
    '-int main()'
    '+int main(void)'
    ' {'
    '+    /* greet */'
    '     printf("hello\n");'
    '@@ -10,2 +11,2 @@'
    '-    return 1;'
    '+    return 0;'
    '\ No newline at end of file')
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
    'File'
    'Hunk'
    'Inserted'
    'Deleted'
    'Changed'
    'Header')
  MarkedBlockStyle = 'Marked block'
  SearchMatchStyle = 'Search match'
  CurrentLineStyle = 'Current line'
  DefaultStyleName = 'Default'
  CollapseStyleName = 'Collapse mark'
  Extentions = 'diff patch'
  LexerName = 'Text::Diff'
  Notes.Strings = (
    'Line-oriented. A file section starts at a "diff" line, or at a "---"/"***" line'
    'followed by "+++"/"---" that does not belong to such a header; it folds up to the'
    'next file, as does each hunk (@@, context-diff stars, normal-diff commands) up to'
    'the next hunk or file. Both appear in the tree.')
  Charset = DEFAULT_CHARSET
end
