object LexInner: TLibSyntAnalyzer
  TokenRules = <
    item
      DisplayName = 'Word'
      TokenType = 2
      Expression = '\w+'
    end>
  Extentions = 'js'
  LexerName = 'Test::Inner'
  Internal = True
end
